#pragma once

#include <array>
#include <cassert>

// A fixed array indexed from 1 to N, as every array of the warehouse model is.
template <typename T, int N> class Array1
{
public:
    static constexpr int Size = N;

    T& operator[](int i)
    {
        assert(i >= 1 && i <= N);
        return m_items[std::size_t(i - 1)];
    }
    const T& operator[](int i) const
    {
        assert(i >= 1 && i <= N);
        return m_items[std::size_t(i - 1)];
    }
    void fill(const T& value) { m_items.fill(value); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const Array1&, const Array1&) = default;

private:
    std::array<T, std::size_t(N)> m_items{};
};
