// XmlStream: a large XML file read element by element with libxml2's text reader, under the
// guards of CQB_XmlReader, so that only the ancestors of the element being read and the one
// subtree expanded at a time are held in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/files/file_path.h"
#include "core/xml/xml_reader.h"

struct _xmlNode;
struct _xmlTextReader;

namespace tarnix::core {

// Walked with EnterChildren/NextChild. An element handed out by NextChild is passed over by
// the next NextChild unless the caller read past it with Skip, Expand then Skip, or its own
// EnterChildren/NextChild loop. Any parse error, refusal or depth excess makes the stream
// failed for good; a caller applies what it read only when Finish answers true.
class XmlStream {
public:
    using Source = CQB_XmlReader::Source;

    XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;
    ~XmlStream();

    void SetSource(Source source) { source_ = source; }
    // Elements nested deeper than this (the root counting 1) fail the stream.
    void SetMaxDepth(int depth) { max_depth_ = depth; }
    // Positioned on the root element; false when the file is unreadable or has none.
    bool Open(const CQB_FilePath& path);
    bool Failed() const { return failed_; }

    // The current element, its attributes read and its children not yet; null when the stream
    // is not on an element. Valid until the stream moves.
    _xmlNode* Element() const;
    const char* Name() const;
    // The root is 1.
    int Depth() const;

    // The current element with its whole subtree, valid until the stream moves; null (and the
    // stream failed) when the subtree is damaged or nested too deep.
    _xmlNode* Expand();
    // Past the current element and its subtree, which is freed.
    bool Skip();
    // Into the current element: true when NextChild may follow; false for an element without
    // children, which is then passed.
    bool EnterChildren();
    // On the next child element of the entered one: false, past the parent's end, when there
    // is none.
    bool NextChild();
    // Reads to the end of the file: true when all of it was well formed and nothing was
    // refused.
    bool Finish();

private:
    struct Input;
    // One step of the reader; false at the end or on an error (which fails the stream).
    bool read();
    // One reader move (read or next), its answer kept.
    bool step(int (*move)(_xmlTextReader*));
    bool fail();
    bool check_depth(int depth);

    _xmlTextReader* reader_ = nullptr;
    std::unique_ptr<Input> input_;
    Source source_ = Source::kOwnFile;
    int max_depth_ = 256;
    bool failed_ = false;
    bool at_end_ = false;
    // Reader steps taken, so that a child nobody read past is passed by NextChild.
    std::uint64_t moves_ = 0;
    std::uint64_t handed_out_at_ = 0;
    // The step at which the current element was expanded and its depth checked.
    std::uint64_t expanded_at_ = 0;
    // The depths of the entered elements.
    std::vector<int> open_;
};

}  // namespace tarnix::core
