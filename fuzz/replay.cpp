// Feeds every file of the given folders (by default the target's corpus and regressions) to
// LLVMFuzzerTestOneInput once, in name order, the way the fuzzer would run them. A crash or a
// failed check aborts; reaching the end means every input passed.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// Each run collects paths first, from the command line or from the built-in list, then sorts them
// and passes the bytes of each to the target in this process. The exit code tells how it ended: 0
// when every input ran, 2 when a path is neither file nor folder, 3 when there was nothing to run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
// Weak, so a target that defines no initializer still links; the address is then null, and main
// tests it before calling.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));

namespace {

std::vector<std::string> split(const std::string& list)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // "a|b" gives "a" and "b"; the piece after the last bar is added below, so a list without a
    // bar gives one part.
    for (std::size_t semi; (semi = list.find('|', start)) != std::string::npos; start = semi + 1)
        parts.push_back(list.substr(start, semi - start));
    parts.push_back(list.substr(start));
    return parts;
}

} // namespace

int main(int argc, char** argv)
{
    if (LLVMFuzzerInitialize)
        LLVMFuzzerInitialize(&argc, &argv);

    std::vector<std::string> folders(argv + 1, argv + argc);
    if (folders.empty())
        folders = split(QUARVENTO_REPLAY_FOLDERS);

    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (const std::string& folder : folders) {
        std::error_code error;
        if (fs::is_regular_file(folder, error)) {
            files.emplace_back(folder);
            continue;
        }
        if (!fs::is_directory(folder, error)) {
            std::fprintf(stderr, "replay: \"%s\" is neither a file nor a folder\n", folder.c_str());
            return 2;
        }
        // Only the folder's own regular files are taken, not those of subfolders, and names
        // starting with a dot are skipped.
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename().string().front() != '.')
                files.push_back(entry.path());
    }
    // Directory iteration has no fixed order; sorting makes runs repeatable.
    std::sort(files.begin(), files.end());

    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::vector<char> bytes{std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>()};
        // Printed before the call, so after an abort the last such line names the input.
        std::fprintf(stderr, "replay: %s (%zu bytes)\n", file.string().c_str(), bytes.size());
        LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    }
    std::fprintf(stderr, "replay: %zu inputs passed\n", files.size());
    // An empty run must not look like a pass.
    return files.empty() ? 3 : 0;
}
