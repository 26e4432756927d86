#pragma once

#include <algorithm>
#include <array>
#include <cassert>
#include <vector>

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

// An array indexed from 1 to size() that grows with the warehouse: the records and the arrays
// that hold one element per location or per pick-list position.
template <typename T> class Vettore1
{
public:
    explicit Vettore1(int size = 0) : m_items(std::size_t(size)) {}

    int size() const { return int(m_items.size()); }
    // New elements are value-initialised (0, empty, null); elements past size are dropped.
    void resize(int size) { m_items.resize(std::size_t(size)); }

    T& operator[](int i)
    {
        assert(i >= 1 && i <= size());
        return m_items[std::size_t(i - 1)];
    }
    const T& operator[](int i) const
    {
        assert(i >= 1 && i <= size());
        return m_items[std::size_t(i - 1)];
    }
    void fill(const T& value) { std::fill(m_items.begin(), m_items.end(), value); }

    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const Vettore1&, const Vettore1&) = default;

private:
    std::vector<T> m_items;
};
