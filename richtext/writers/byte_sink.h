// Where writers put their output: one method that takes the next bytes. The clipboard adapter,
// a file or a test string sits behind it; writers never do I/O of their own.
#pragma once
#include <cstddef>
#include <string>

namespace jov::richtext {

class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(const void* data, size_t size) = 0;
};

// Collects the bytes in memory.
class StringSink final : public ByteSink {
public:
    void write(const void* data, size_t size) override { bytes.append(static_cast<const char*>(data), size); }
    std::string bytes;
};

}  // namespace jov::richtext
