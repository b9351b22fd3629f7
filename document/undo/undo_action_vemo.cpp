// Undo actions: page snapshots and action files on disk, and the runs that apply them.
#include "document/undo/undo_action_vemo.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "core/xml/xml_reader.h"
#include "core/xml/xml_root.h"
#include "core/xml/xml_writer.h"
#include "document/doc/cutter_queries.h"
#include "document/doc/document.h"
#include "document/objects/child_batch.h"
#include "document/objects/object.h"
#include "document/objects/object_root.h"
#include "document/page/page.h"
#include "document/undo/undo_codec.h"
#include "platform/sys/atomic_file.h"

using tarnix::core::xml_first_element;
using tarnix::core::xml_is_element;
using tarnix::core::xml_next_element;

std::uint32_t g_undo_snapshot_counter = 0;

namespace {

using tarnix::core::xml_first_child_named;
using tarnix::document::read_record_int;

// Items of one run beyond this many make the file unusable.
constexpr std::size_t kMaxRunItems = std::size_t{1} << 22;
// Names tried for a free action file before the counter's own is taken.
constexpr int kMaxNameTries = 100000;

// The text of one undo file, made in memory and written in one go.
class UndoTextWriter : public CQB_XmlWriter {
public:
    void Start() {
        header_ = true;
        standard_declaration_ = false;
        relative_paths_ = false;
        write_header();
    }
    std::string Finish() {
        put("\n</xml>\n");
        return std::move(text_);
    }

    const std::string* WrittenText() const override { return &text_; }

protected:
    void put(std::string_view bytes) override { text_.append(bytes); }

private:
    std::string text_;
};

std::wstring numbered(const wchar_t* pattern, long long number) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, pattern, number);
    return buffer;
}

// Tool pointers into a page whose content goes.
void forget_tool_objects(CQB_VemoDocument& document, const CQB_VemoPage& page) {
    auto& tool = document.tool_data;
    if (tool.drawing_object != nullptr && tool.drawing_object->page == &page) {
        tool.drawing_object = nullptr;
        tool.drawing_object_removed = 1;
    }
    if (tool.node_object != nullptr && tool.node_object->page == &page) {
        tool.node_object = nullptr;
    }
}

// The action of each document that holds its record decoded. Actions of one document run on
// one thread at a time, but documents may record on different threads.
std::mutex g_decoded_mutex;
std::unordered_map<const CQB_VemoDocument*, CQB_UndoAction_Vemo*> g_decoded_holders;

// Ids read from a record are clamped to the 32-bit signed range; a kept copy is clamped alike.
std::uint32_t as_read_back(std::uint32_t id) {
    return std::min<std::uint32_t>(id, INT32_MAX);
}

}  // namespace

CQB_UndoAction_Vemo::CQB_UndoAction_Vemo(CQB_VemoDocument* document, const wchar_t* action_name,
                                         const CQB_FilePath& folder, std::int32_t action_kind)
    : kind_(action_kind), document_(document) {
    name.Set(action_name != nullptr ? action_name : L"");
    folder_.Assign(folder);
    // Snapshot names come from a counter that only rises: two actions never share them.
    const std::uint32_t number = ++g_undo_snapshot_counter;
    before_file_.SetInFolder(folder, numbered(L"_undo%lld", number).c_str());
    after_file_.SetInFolder(folder, numbered(L"_redo%lld", number).c_str());
    // The action-file counter starts again at 1 when a history is cleared; a name whose file
    // is still there belongs to a live action and is passed over.
    for (int tries = 0; tries < kMaxNameTries; ++tries) {
        action_file_.SetInFolder(folder,
                                 numbered(L"cp_%lld", g_undo_action_file_counter++).c_str());
        if (!action_file_.Exists()) {
            break;
        }
    }
}

CQB_UndoAction_Vemo::~CQB_UndoAction_Vemo() {
    DropDecodedRecord();
    temp_copy_.reset();
    if (action_file_written_) {
        action_file_.DeleteFile();
    }
    if (!kept_ && snapshots_written_) {
        before_file_.DeleteFile();
        after_file_.DeleteFile();
    }
    items_.clear();
}

void CQB_UndoAction_Vemo::ReleaseItems() {
    kept_ = true;
    items_.clear();
}

void CQB_UndoAction_Vemo::AppendItem(std::unique_ptr<tarnix::document::UndoItem> item) {
    auto* own = dynamic_cast<CQB_UndoActionItem_Vemo*>(item.get());
    if (own == nullptr) {
        return;
    }
    item.release();
    if (own->Kind() == tarnix::document::UndoItemKind::kAddGlyph) {
        typing_mark_ = 1;
    }
    if (std::find(item_pages_.begin(), item_pages_.end(), own->page_id) == item_pages_.end()) {
        item_pages_.push_back(own->page_id);
    }
    items_.emplace_back(own);
}

void CQB_UndoAction_Vemo::SnapshotPageBefore(std::uint32_t flags) {
    mode_flags_ = flags;
    if (snapshot_mode()) {
        write_snapshot(before_file_);
    }
    if (document_ != nullptr) {
        for (const auto& page : document_->pages) {
            if (page != nullptr) {
                page->selection.SaveSelectedIds(0);
            }
        }
    }
}

void CQB_UndoAction_Vemo::SnapshotPageAfter(std::uint32_t flags) {
    mode_flags_ = flags;
    if (snapshot_mode()) {
        write_snapshot(after_file_);
    }
}

void CQB_UndoAction_Vemo::Finish() {
    temp_copy_.reset();
    auto record = std::make_unique<DecodedRecord>();
    write_action_file(action_file_, &record->selections);
    // Written, the items hold exactly what reading the file back would give.
    if (!write_failed_) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            record->items.push_back(std::move(*it));
        }
        hold_decoded(std::move(record));
    }
    items_.clear();
}

void CQB_UndoAction_Vemo::DropDecodedRecord() {
    std::lock_guard lock(g_decoded_mutex);
    const auto found = g_decoded_holders.find(document_);
    if (found != g_decoded_holders.end() && found->second == this) {
        g_decoded_holders.erase(found);
    }
    decoded_.reset();
}

void CQB_UndoAction_Vemo::hold_decoded(std::unique_ptr<DecodedRecord> record) {
    if (record->items.empty() ||
        !std::all_of(record->items.begin(), record->items.end(),
                     [](const auto& item) { return item->RunsAgain(); })) {
        return;
    }
    std::lock_guard lock(g_decoded_mutex);
    CQB_UndoAction_Vemo*& holder = g_decoded_holders[document_];
    if (holder != nullptr && holder != this) {
        holder->decoded_.reset();
    }
    holder = this;
    decoded_ = std::move(record);
}

void CQB_UndoAction_Vemo::WriteTempCopy() {
    DropDecodedRecord();
    temp_copy_ = std::make_unique<CQB_FilePath>();
    temp_copy_->SetInFolder(folder_, L"tmp_cp");
    write_action_file(*temp_copy_);
}

bool CQB_UndoAction_Vemo::store(const CQB_FilePath& path, const std::string& text) {
    if (path.IsEmpty() ||
        !tarnix::platform::replace_file_atomically(path.GetPathUtf8(), text.data(), text.size())) {
        write_failed_ = true;
        return false;
    }
    return true;
}

// Fills a started writer through the codec's pass (body(writer, pass)) and stores the text at
// the path; false, with the failure marked, without a codec or document or when the store fails.
template <class Body>
bool CQB_UndoAction_Vemo::write_undo_file(const CQB_FilePath& path, Body body) {
    tarnix::document::UndoProjectCodec* codec = tarnix::document::undo_codec();
    if (codec == nullptr || document_ == nullptr) {
        write_failed_ = true;
        return false;
    }
    UndoTextWriter writer;
    writer.Start();
    std::unique_ptr<tarnix::document::UndoProjectPass> pass = codec->StartWriting(*document_);
    body(writer, *pass);
    return store(path, writer.Finish());
}

void CQB_UndoAction_Vemo::write_snapshot(const CQB_FilePath& path) {
    snapshots_written_ = true;
    write_undo_file(path, [this](CQB_XmlWriter& writer, tarnix::document::UndoProjectPass& pass) {
        const auto write_page = [&](CQB_VemoPage& page) {
            writer.WriteRaw("<vemo_undo_page pg=\"").WriteUInt32(page.id).WriteRaw("\" >\n");
            pass.WritePage(page, writer);
            writer.WriteRaw("</vemo_undo_page>\n");
        };
        if (whole_document()) {
            const CQB_VemoDocument& d = *document_;
            writer.WriteRaw("<vemo_undo_doc orientation=\"").WriteInt32(d.orientation);
            writer.WriteRaw("\" mat_w=\"").WriteInt32(d.mat_width);
            writer.WriteRaw("\" mat_h=\"").WriteInt32(d.mat_height);
            writer.WriteRaw("\" material_x=\"").WriteInt32(d.material_x);
            writer.WriteRaw("\" material_y=\"").WriteInt32(d.material_y);
            writer.WriteRaw("\" material_w=\"").WriteInt32(d.material_width);
            writer.WriteRaw("\" material_h=\"").WriteInt32(d.material_height);
            writer.WriteRaw("\" current_pg=\"")
                .WriteUInt32(d.current_page != nullptr ? d.current_page->id : 0u);
            writer.WriteRaw("\" />\n");
            for (const auto& page : document_->pages) {
                if (page != nullptr) {
                    write_page(*page);
                }
            }
        } else if (CQB_VemoPage* page = document_->current_page) {
            write_page(*page);
        }
    });
}

std::vector<CQB_UndoAction_Vemo::SelectionRecord> CQB_UndoAction_Vemo::selection_records() {
    std::vector<SelectionRecord> records;
    std::vector<std::int32_t> seen;
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        const std::int32_t id = (*it)->page_id;
        if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
            continue;
        }
        seen.push_back(id);
        CQB_VemoPage* page = document_->FindPage(static_cast<std::uint32_t>(id));
        if (page == nullptr) {
            continue;
        }
        page->selection.SaveSelectedIds(1);
        for (int side = 0; side < 2; ++side) {
            SelectionRecord& record = records.emplace_back();
            record.page = page->id;
            record.side = side;
            record.has_text_cursor = true;
            record.text_cursor = page->selection.savedTextCursor[side];
            record.ids = page->selection.ids[side];
        }
    }
    return records;
}

void CQB_UndoAction_Vemo::write_selection_records(CQB_XmlWriter& writer,
                                                  const std::vector<SelectionRecord>& records) {
    for (const SelectionRecord& record : records) {
        const char* element = record.side == 0 ? "select0" : "select1";
        writer.WriteRaw("<").WriteRaw(element).WriteRaw(" pg=\"").WriteUInt32(record.page);
        writer.WriteRaw("\" txt_cursor=\"").WriteInt32(record.text_cursor).WriteRaw("\">\n");
        for (const std::uint32_t object : record.ids) {
            writer.WriteRaw("<select id=\"").WriteUInt32(object).WriteRaw("\" />\n");
        }
        writer.WriteRaw("</").WriteRaw(element).WriteRaw(">\n");
    }
}

void CQB_UndoAction_Vemo::write_action_file(const CQB_FilePath& path,
                                            std::vector<SelectionRecord>* selections) {
    const bool stored = write_undo_file(
        path, [&](CQB_XmlWriter& writer, tarnix::document::UndoProjectPass& pass) {
            writer.WriteRaw("<vemo_undo>\n");
            std::vector<SelectionRecord> records = selection_records();
            write_selection_records(writer, records);
            if (selections != nullptr) {
                *selections = std::move(records);
            }
            for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
                (*it)->WriteXml(writer, pass);
            }
            writer.WriteRaw("</vemo_undo>\n");
        });
    if (stored && &path == &action_file_) {
        action_file_written_ = true;
    }
}

bool CQB_UndoAction_Vemo::Undo() {
    return snapshot_mode() ? apply_snapshot(before_file_) : run_items(0);
}

bool CQB_UndoAction_Vemo::Redo() {
    return snapshot_mode() ? apply_snapshot(after_file_) : run_items(1);
}

bool CQB_UndoAction_Vemo::apply_snapshot(const CQB_FilePath& path) {
    tarnix::document::UndoProjectCodec* codec = tarnix::document::undo_codec();
    if (codec == nullptr || document_ == nullptr) {
        return false;
    }
    CQB_XmlReader reader;
    if (!reader.Load(path)) {
        return false;
    }
    // Every page record is checked before any page loses its content.
    std::vector<std::pair<CQB_VemoPage*, _xmlNode*>> pages;
    _xmlNode* values = nullptr;
    for (_xmlNode* record = xml_first_element(reader.GetRootElement()); record != nullptr;
         record = xml_next_element(record)) {
        if (xml_is_element(record, "vemo_undo_doc")) {
            values = record;
            continue;
        }
        if (!xml_is_element(record, "vemo_undo_page")) {
            continue;
        }
        if (!tarnix::core::xml_has_attribute(record, "pg")) {
            return false;
        }
        const std::int32_t page_id = read_record_int(record, "pg", -1, -1);
        CQB_VemoPage* page = document_->FindPage(static_cast<std::uint32_t>(page_id));
        _xmlNode* element = xml_first_child_named(record, "page");
        if (page == nullptr || element == nullptr) {
            return false;
        }
        pages.emplace_back(page, element);
        if (!whole_document()) {
            break;
        }
    }
    if (pages.empty() || (whole_document() && values == nullptr)) {
        return false;
    }
    if (values != nullptr && whole_document() && !apply_document_values(values)) {
        return false;
    }
    std::unique_ptr<tarnix::document::UndoProjectPass> pass =
        codec->StartReading(*document_, 0, this);
    bool read = true;
    for (auto& [page, element] : pages) {
        page->selection.Clear();
        forget_tool_objects(*document_, *page);
        page->GetRoot()->RemoveAllChildren(true);
        read = pass->ReadPage(*page, element) && read;
    }
    return read;
}

bool CQB_UndoAction_Vemo::apply_document_values(_xmlNode* record) {
    const auto value = [&](const char* name) { return read_record_int(record, name, -1, -1); };
    const std::int32_t orientation = value("orientation");
    const std::int32_t mat_w = value("mat_w");
    const std::int32_t mat_h = value("mat_h");
    const std::int32_t material_w = value("material_w");
    const std::int32_t material_h = value("material_h");
    if ((orientation != CQB_VemoDocument::kHorizontal &&
         orientation != CQB_VemoDocument::kVertical) ||
        mat_w < 1 || mat_h < 1 || material_w < 1 || material_h < 1) {
        return false;
    }
    CQB_VemoDocument& d = *document_;
    if (orientation != d.orientation) {
        MarkActiveRegMarksChanged();
    }
    d.orientation = orientation;
    d.mat_width = mat_w;
    d.mat_height = mat_h;
    d.material_x = std::max(value("material_x"), 0);
    d.material_y = std::max(value("material_y"), 0);
    d.material_width = material_w;
    d.material_height = material_h;
    d.UpdateCutArea();
    if (CQB_VemoPage* page = d.FindPage(static_cast<std::uint32_t>(value("current_pg")))) {
        d.current_page = page;
    }
    return true;
}

bool CQB_UndoAction_Vemo::read_selection(_xmlNode* element, int side, SelectionRecord& record) {
    if (!tarnix::core::xml_has_attribute(element, "pg")) {
        return false;
    }
    record.page = static_cast<std::uint32_t>(read_record_int(element, "pg", -1, -1));
    record.side = side;
    record.has_text_cursor = tarnix::core::xml_has_attribute(element, "txt_cursor");
    if (record.has_text_cursor) {
        record.text_cursor = static_cast<std::uint8_t>(read_record_int(element, "txt_cursor", 0, 0));
    }
    for (_xmlNode* child = xml_first_element(element); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "select") && tarnix::core::xml_has_attribute(child, "id")) {
            record.ids.push_back(static_cast<std::uint32_t>(read_record_int(child, "id", 0, 0)));
        }
    }
    return true;
}

void CQB_UndoAction_Vemo::apply_selection(const SelectionRecord& record) {
    const std::uint32_t id = as_read_back(record.page);
    CQB_VemoPage* page = document_->FindPage(id);
    if (page == nullptr) {
        return;
    }
    const int side = record.side;
    document_->current_page = page;
    touched_pages_.push_back(id);
    page->selection.Clear();
    auto& ids = page->selection.ids[side];
    ids.clear();
    if (record.has_text_cursor) {
        page->selection.savedTextCursor[side] = record.text_cursor;
    }
    ids.reserve(record.ids.size());
    for (const std::uint32_t object : record.ids) {
        ids.push_back(as_read_back(object));
    }
}

void CQB_UndoAction_Vemo::reselect(tarnix::document::UndoProjectPass& pass, int side) {
    CQB_VemoPage* last = nullptr;
    for (const std::uint32_t id : touched_pages_) {
        CQB_VemoPage* page = document_->FindPage(id);
        if (page == nullptr) {
            continue;
        }
        last = page;
        auto& ids = page->selection.ids[side];
        for (const std::uint32_t object_id : ids) {
            page->selection.Add(pass.FindObject(*page, static_cast<std::int32_t>(object_id)), false,
                                false);
        }
        ids.clear();
    }
    if (last != nullptr) {
        document_->current_page = last;
    }
}

std::unique_ptr<CQB_UndoAction_Vemo::DecodedRecord> CQB_UndoAction_Vemo::read_action_file(
    std::unique_ptr<tarnix::document::UndoProjectPass>& pass) {
    CQB_XmlReader reader;
    _xmlNode* file = xml_first_child_named(
        tarnix::core::xml_load_root(reader, temp_copy_ != nullptr ? *temp_copy_ : action_file_),
        "vemo_undo");
    if (file == nullptr) {
        return nullptr;
    }
    pass = tarnix::document::undo_codec()->StartReading(*document_, 0, this);
    auto record = std::make_unique<DecodedRecord>();
    for (_xmlNode* child = xml_first_element(file); child != nullptr;
         child = xml_next_element(child)) {
        if (xml_is_element(child, "item")) {
            if (record->items.size() >= kMaxRunItems) {
                return nullptr;
            }
            auto item = CQB_UndoActionItem_Vemo::CreateFromKind(read_record_int(child, "t", 0, 0));
            if (item == nullptr || !item->ReadXml(child, *pass)) {
                return nullptr;
            }
            record->items.push_back(std::move(item));
        } else {
            const int side = xml_is_element(child, "select0") ? 0
                             : xml_is_element(child, "select1") ? 1
                                                                : -1;
            SelectionRecord selection;
            if (side >= 0 && read_selection(child, side, selection)) {
                record->selections.push_back(std::move(selection));
            }
        }
    }
    return record;
}

bool CQB_UndoAction_Vemo::run_items(std::int32_t direction) {
    items_.clear();
    direction_ = direction;
    tarnix::document::UndoProjectCodec* codec = tarnix::document::undo_codec();
    if (codec == nullptr || document_ == nullptr) {
        return false;
    }
    // Every record is read and checked before anything is applied: a file that fails part way
    // leaves the document as it was.
    std::unique_ptr<tarnix::document::UndoProjectPass> pass;
    std::unique_ptr<DecodedRecord> read_now;
    if (decoded_ == nullptr || temp_copy_ != nullptr) {
        read_now = read_action_file(pass);
        if (read_now == nullptr) {
            return false;
        }
    } else {
        pass = codec->StartReading(*document_, 0, this);
    }
    DecodedRecord& record = read_now != nullptr ? *read_now : *decoded_;
    touched_pages_.clear();
    for (const SelectionRecord& selection : record.selections) {
        if (selection.side == direction) {
            apply_selection(selection);
        }
    }
    // Every item's change first, then the containers' bounds once.
    std::optional<tarnix::document::BoundsBatch> bounds_once(std::in_place);
    auto& items = record.items;
    if (direction == 0) {
        for (auto& item : items) {
            item->Undo(*document_, *pass);
        }
    } else {
        for (auto& item : items) {
            if (item->Kind() == tarnix::document::UndoItemKind::kEditText) {
                item->Redo(*document_, *pass);
            }
        }
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if ((*it)->Kind() != tarnix::document::UndoItemKind::kEditText) {
                (*it)->Redo(*document_, *pass);
            }
        }
    }
    bounds_once.reset();
    pass->RefreshStaleBounds(*document_);
    reselect(*pass, direction);
    touched_pages_.clear();
    if (read_now != nullptr && temp_copy_ == nullptr) {
        hold_decoded(std::move(read_now));
    }
    return true;
}
