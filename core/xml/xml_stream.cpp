// XmlStream over libxml2's text reader. Entities are refused before the parser sees them: the
// bytes of the prolog are scanned as they arrive, and a document type with an internal subset
// stops the input at its "[".
#include "core/xml/xml_stream.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlreader.h>

#include <climits>
#include <cstdint>

#include "core/xml/detail/xml_file_source.h"

namespace {

// Follows the prolog (declaration, comments, processing instructions, document type) up to the
// root element's "<".
class PrologScan {
public:
    bool done() const { return state_ == State::kRoot; }
    // False when a document type opens an internal subset.
    bool feed(const char* bytes, std::size_t length) {
        for (std::size_t i = 0; i < length && !done(); ++i) {
            // The markup is ASCII: in UTF-16 and UTF-32 its characters come between zero bytes.
            if (bytes[i] != '\0' && !step(bytes[i])) {
                return false;
            }
        }
        return true;
    }

private:
    enum class State { kText, kOpen, kInstruction, kBang, kComment, kDoctype, kRoot };

    bool step(char c) {
        static constexpr char kDoctypeWord[] = "DOCTYPE";
        switch (state_) {
            case State::kText:
                if (c == '<') {
                    state_ = State::kOpen;
                }
                break;
            case State::kOpen:
                state_ = c == '?' ? State::kInstruction : c == '!' ? State::kBang : State::kRoot;
                matched_ = 0;
                break;
            case State::kInstruction:
                // "?>" ends it.
                if (c == '>' && matched_ == 1) {
                    state_ = State::kText;
                }
                matched_ = c == '?' ? 1 : 0;
                break;
            case State::kBang:
                if (matched_ < 2 && c == '-' && (matched_ == 0 || dash_)) {
                    dash_ = true;
                    if (++matched_ == 2) {
                        state_ = State::kComment;
                        matched_ = 0;
                    }
                } else if (!dash_ && matched_ < 7 && c == kDoctypeWord[matched_]) {
                    if (++matched_ == 7) {
                        state_ = State::kDoctype;
                        quote_ = 0;
                    }
                } else {
                    // Nothing else is allowed here; the parser reports it.
                    state_ = State::kRoot;
                }
                break;
            case State::kComment:
                // "-->" ends it.
                if (c == '>' && matched_ >= 2) {
                    state_ = State::kText;
                    dash_ = false;
                }
                matched_ = c == '-' ? matched_ + 1 : 0;
                break;
            case State::kDoctype:
                if (quote_ != 0) {
                    if (c == quote_) {
                        quote_ = 0;
                    }
                } else if (c == '"' || c == '\'') {
                    quote_ = c;
                } else if (c == '[') {
                    return false;
                } else if (c == '>') {
                    state_ = State::kText;
                    dash_ = false;
                }
                break;
            case State::kRoot:
                break;
        }
        return true;
    }

    State state_ = State::kText;
    int matched_ = 0;
    bool dash_ = false;
    char quote_ = 0;
};

void ignore_error(void*, xmlErrorPtr) {}

}  // namespace

namespace tarnix::core {

struct XmlStream::Input {
    detail::XmlFileSource file;
    PrologScan prolog;
    bool refused = false;

    static int read(void* context, char* buffer, int length) {
        auto* input = static_cast<Input*>(context);
        const int got = detail::XmlFileSource::read(&input->file, buffer, length);
        if (got > 0 && !input->prolog.done() &&
            !input->prolog.feed(buffer, static_cast<std::size_t>(got))) {
            input->refused = true;
            return -1;
        }
        return got;
    }
};

XmlStream::XmlStream() = default;

XmlStream::~XmlStream() {
    if (reader_ != nullptr) {
        xmlFreeTextReader(reader_);
    }
}

bool XmlStream::Open(const CQB_FilePath& path) {
    if (reader_ != nullptr) {
        xmlFreeTextReader(reader_);
        reader_ = nullptr;
    }
    failed_ = false;
    at_end_ = false;
    open_.clear();
    input_ = std::make_unique<Input>();
    const std::size_t cap =
        source_ == Source::kDownloaded ? CQB_XmlReader::kDownloadedMaxBytes : UINT32_MAX;
    if (path.IsEmpty() || !input_->file.open(path.GetPathUtf8(), cap)) {
        return fail();
    }
    detail::ensure_libxml_initialised();
    // As the tree reader: no external DTD, entities left unexpanded.
    reader_ = xmlReaderForIO(Input::read, nullptr, input_.get(), nullptr, nullptr,
                             detail::xml_parse_options(source_ == Source::kOwnFile));
    if (reader_ == nullptr) {
        return fail();
    }
    xmlTextReaderSetStructuredErrorHandler(reader_, ignore_error, nullptr);
    while (read()) {
        if (xmlTextReaderNodeType(reader_) == XML_READER_TYPE_ELEMENT) {
            // Declarations in a document type are refused, as by the tree reader. (The reader's
            // own document accessor would keep the document from being freed with it.)
            xmlNodePtr root = xmlTextReaderCurrentNode(reader_);
            xmlDocPtr doc = root != nullptr ? root->doc : nullptr;
            if (doc != nullptr && doc->intSubset != nullptr && doc->intSubset->children != nullptr) {
                return fail();
            }
            return check_depth(1);
        }
    }
    return fail();
}

bool XmlStream::fail() {
    failed_ = true;
    return false;
}

bool XmlStream::read() {
    if (failed_ || at_end_ || reader_ == nullptr) {
        return false;
    }
    return step(xmlTextReaderRead);
}

bool XmlStream::step(int (*move)(_xmlTextReader*)) {
    ++moves_;
    const int status = move(reader_);
    if (status < 0 || input_->refused || input_->file.failed) {
        return fail();
    }
    at_end_ = status == 0;
    return !at_end_;
}

bool XmlStream::check_depth(int depth) {
    return depth <= max_depth_ || fail();
}

_xmlNode* XmlStream::Element() const {
    if (failed_ || at_end_ || reader_ == nullptr ||
        xmlTextReaderNodeType(reader_) != XML_READER_TYPE_ELEMENT) {
        return nullptr;
    }
    return xmlTextReaderCurrentNode(reader_);
}

const char* XmlStream::Name() const {
    return xml_element_name(Element());
}

int XmlStream::Depth() const {
    return reader_ != nullptr ? xmlTextReaderDepth(reader_) + 1 : 0;
}

_xmlNode* XmlStream::Expand() {
    if (Element() == nullptr) {
        return nullptr;
    }
    xmlNodePtr node = xmlTextReaderExpand(reader_);
    if (node == nullptr || input_->refused || input_->file.failed) {
        fail();
        return nullptr;
    }
    if (expanded_at_ != moves_ && !check_depth(Depth() - 1 + xml_element_depth(node))) {
        return nullptr;
    }
    expanded_at_ = moves_;
    return node;
}

bool XmlStream::Skip() {
    if (Element() == nullptr) {
        return false;
    }
    // A subtree passed over is still bounded in depth, as the tree reader's whole tree is.
    if (expanded_at_ != moves_ && xmlTextReaderIsEmptyElement(reader_) == 0 &&
        Expand() == nullptr) {
        return false;
    }
    return step(xmlTextReaderNext);
}

bool XmlStream::EnterChildren() {
    if (Element() == nullptr) {
        return false;
    }
    if (xmlTextReaderIsEmptyElement(reader_) != 0) {
        read();
        return false;
    }
    open_.push_back(Depth());
    read();
    handed_out_at_ = 0;
    return !failed_;
}

bool XmlStream::NextChild() {
    if (failed_ || open_.empty()) {
        return false;
    }
    const int parent = open_.back();
    if (handed_out_at_ != 0 && handed_out_at_ == moves_) {
        Skip();
    }
    handed_out_at_ = 0;
    while (!failed_) {
        if (at_end_) {
            // libxml2 reports an unclosed element; this only keeps the walk from going round.
            return fail();
        }
        const int type = xmlTextReaderNodeType(reader_);
        const int depth = Depth();
        if (type == XML_READER_TYPE_ELEMENT && depth == parent + 1) {
            if (!check_depth(depth)) {
                return false;
            }
            handed_out_at_ = moves_;
            return true;
        }
        if (type == XML_READER_TYPE_END_ELEMENT && depth == parent) {
            open_.pop_back();
            read();
            return false;
        }
        if (type == XML_READER_TYPE_ELEMENT) {
            Skip();
        } else {
            read();
        }
    }
    return false;
}

bool XmlStream::Finish() {
    open_.clear();
    handed_out_at_ = 0;
    while (!failed_ && !at_end_) {
        if (Element() != nullptr) {
            Skip();
        } else {
            read();
        }
    }
    return !failed_ && input_ != nullptr && input_->file.total > 0;
}

}  // namespace tarnix::core
