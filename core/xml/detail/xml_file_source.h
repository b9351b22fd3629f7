// A file handed to libxml2 a block at a time, measured first and capped, shared by the tree
// reader and the stream reader.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

namespace tarnix::core::detail {

// libxml2's global state is set up once and torn down at exit, never in mid-run.
void ensure_libxml_initialised();

// The parser options of both readers: no network and no messages; texts shorter than two
// pointers (most attribute values) kept inside their nodes, as the tree is only read; libxml2's
// size limits lifted for the program's own files only.
int xml_parse_options(bool own_file);

// Reading stops with an error past `cap` bytes or on a read error.
struct XmlFileSource {
    XmlFileSource() = default;
    XmlFileSource(const XmlFileSource&) = delete;
    XmlFileSource& operator=(const XmlFileSource&) = delete;
    ~XmlFileSource() { close(); }

    // A regular file no larger than `cap`; false, with nothing open, otherwise.
    bool open(const std::string& name, std::size_t cap);
    void close();
    // A libxml2 input callback over `context`, an XmlFileSource.
    static int read(void* context, char* buffer, int length);

    std::FILE* stream = nullptr;
    std::size_t cap = 0;
    std::size_t total = 0;
    bool failed = false;
};

}  // namespace tarnix::core::detail
