#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

// An immutable list of texts held in one block: a large network has tens of thousands of these
// (addresses, URLs, capabilities), and one allocation each, instead of one per element, keeps
// reading and dropping a status cheap. Layout of the block: the count, the end offset of every
// element (32-bit each), then the characters of all elements.
class TextList {
public:
    TextList() = default;
    TextList(std::initializer_list<std::string_view> items) {
        std::size_t chars = 0;
        for (auto item : items)
            chars += item.size();
        Builder b(items.size(), chars);
        for (auto item : items)
            b.add(item);
        *this = b.finish();
    }
    TextList(const TextList& other) : m_block(other.copyBlock()) {}
    TextList(TextList&&) noexcept = default;
    TextList& operator=(const TextList& other) {
        if (this != &other)
            m_block = other.copyBlock();
        return *this;
    }
    TextList& operator=(TextList&&) noexcept = default;

    std::size_t size() const { return m_block ? read(0) : 0; }
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t i) const {
        const std::size_t n = size();
        const std::size_t begin = i == 0 ? 0 : read(1 + i - 1);
        const std::size_t end = read(1 + i);
        return std::string_view(m_block.get() + (1 + n) * 4 + begin, end - begin);
    }
    std::string_view front() const { return (*this)[0]; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;
        const_iterator() = default;
        const_iterator(const TextList* list, std::size_t i) : m_list(list), m_i(i) {}
        std::string_view operator*() const { return (*m_list)[m_i]; }
        const_iterator& operator++() {
            ++m_i;
            return *this;
        }
        const_iterator operator++(int) {
            auto old = *this;
            ++m_i;
            return old;
        }
        bool operator==(const const_iterator& o) const { return m_i == o.m_i; }

    private:
        const TextList* m_list = nullptr;
        std::size_t m_i = 0;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    bool operator==(const TextList& other) const { return bytes() == other.bytes(); }
    std::size_t hash() const { return std::hash<std::string_view>{}(bytes()); }

    // Builds a list of `count` elements of `chars` characters in all, in one allocation; `add` is
    // called exactly `count` times (more calls are ignored, fewer leave the list empty).
    class Builder {
    public:
        Builder(std::size_t count, std::size_t chars)
            : m_count(count), m_block(count > 0 ? new char[(1 + count) * 4 + chars] : nullptr) {
            if (m_block)
                write(0, std::uint32_t(count));
        }
        void add(std::string_view item) {
            if (m_added == m_count)
                return;
            std::memcpy(m_block.get() + (1 + m_count) * 4 + m_chars, item.data(), item.size());
            m_chars += item.size();
            write(1 + m_added++, std::uint32_t(m_chars));
        }
        TextList finish() {
            TextList list;
            if (m_count > 0 && m_added == m_count)
                list.m_block = std::move(m_block);
            return list;
        }

    private:
        void write(std::size_t slot, std::uint32_t v) { std::memcpy(m_block.get() + slot * 4, &v, 4); }
        std::size_t m_count;
        std::unique_ptr<char[]> m_block;
        std::size_t m_added = 0;
        std::size_t m_chars = 0;
    };

private:
    std::size_t read(std::size_t slot) const {
        std::uint32_t v;
        std::memcpy(&v, m_block.get() + slot * 4, 4);
        return v;
    }
    // The whole block; empty for an empty list.
    std::string_view bytes() const {
        if (!m_block)
            return {};
        const std::size_t n = read(0);
        return std::string_view(m_block.get(), (1 + n) * 4 + read(n));
    }
    std::unique_ptr<char[]> copyBlock() const {
        const std::string_view b = bytes();
        if (b.empty())
            return nullptr;
        std::unique_ptr<char[]> copy(new char[b.size()]);
        std::memcpy(copy.get(), b.data(), b.size());
        return copy;
    }
    // One allocation, no size or capacity beside it: a pointer is all a record carries per list.
    std::unique_ptr<char[]> m_block; // null for an empty list
};
