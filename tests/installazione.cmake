# Installs the build into an empty prefix, as `cmake --install` does for a user, and checks that
# the desktop entry opens files and that the warehouse files' type, the manual page and the
# metainfo come with it.
# Run with -DBUILD=<build folder> -DPREFIX=<scratch folder>.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}"
                RESULT_VARIABLE rc OUTPUT_QUIET)
if(rc)
    message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

foreach(f bin/quarvento share/applications/quarvento.desktop share/mime/packages/quarvento.xml
          share/icons/hicolor/scalable/apps/quarvento.svg share/man/man1/quarvento.1
          share/metainfo/invalid.quarvento.Quarvento.metainfo.xml)
    if(NOT EXISTS "${PREFIX}/${f}")
        message(FATAL_ERROR "not installed: ${f}")
    endif()
endforeach()

set(type "application/x-quarvento-magazzino")
file(READ "${PREFIX}/share/applications/quarvento.desktop" desktop)
foreach(line "Exec=quarvento %f" "MimeType=${type};")
    string(FIND "${desktop}" "\n${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the desktop entry lacks \"${line}\"")
    endif()
endforeach()

file(READ "${PREFIX}/share/mime/packages/quarvento.xml" mime)
foreach(text "<mime-type type=\"${type}\">" "<glob pattern=\"*.mag\"/>")
    string(FIND "${mime}" "${text}" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "the MIME type lacks ${text}")
    endif()
endforeach()

# Where the desktop's tool is there, the install has built the type's database from the XML.
find_program(update_mime update-mime-database)
if(update_mime AND NOT EXISTS "${PREFIX}/share/mime/application/x-quarvento-magazzino.xml")
    message(FATAL_ERROR "update-mime-database did not take the type")
endif()
