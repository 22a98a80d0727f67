// Explicit stack of the subtree walks: a few entries inline, the rest on the heap.
#pragma once

#include <cstddef>
#include <vector>

template <class T, std::size_t Inline = 32> class TWalkStack
{
public:
    void push(const T &v)
    {
        if (m_size < Inline)
            m_inline[m_size] = v;
        else
            m_heap.push_back(v);
        ++m_size;
    }
    T &top() { return m_size <= Inline ? m_inline[m_size - 1] : m_heap.back(); }
    void pop()
    {
        if (m_size > Inline)
            m_heap.pop_back();
        --m_size;
    }
    bool empty() const { return m_size == 0; }
    std::size_t size() const { return m_size; }

private:
    T m_inline[Inline];
    std::vector<T> m_heap;
    std::size_t m_size = 0;
};
