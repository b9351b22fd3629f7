// The plot-file reader: a command scanner over the HPGL text and the pen state it drives.
#include "formats/foreign/hpgl/plt_importer.h"

#include <cmath>
#include <vector>

#include "core/text/c_format.h"
#include "document/objects/containers.h"
#include "document/objects/shape_object.h"
#include "geometry/kit/matrix.h"
#include "geometry/path/path_list.h"
#include "platform/sys/code_page.h"

namespace {

using Importer = CQB_VemoObjectImporterPlt;

constexpr std::size_t kMaxLabelChars = 94;
constexpr double kInternalPerUnit = kInternalUnitsPerInch / Importer::kUnitsPerInch;

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool is_separator(char c) {
    return is_blank(c) || c == ',';
}
bool is_upper(char c) {
    return c >= 'A' && c <= 'Z';
}
bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_number_char(char c) {
    return is_digit(c) || c == '-' || c == '+' || c == '.';
}

// The reading state of one file; the tree it builds is its own until Finish hands it over.
class PlotReader {
public:
    explicit PlotReader(std::string_view text) : text_(text) {}

    // False with `failure` set when the file is malformed or over a bound.
    bool Run(std::string& failure);
    // The result of a successful run, or null with `failure` set.
    std::unique_ptr<CQB_VemoObject> Finish(const CQB_FilePath& path, std::string& failure);

private:
    struct Point {
        double x = 0;
        double y = 0;
    };

    bool fail(std::string reason) {
        failure_ = std::move(reason);
        return false;
    }
    // One command at `pos_`; false ends the read with an error.
    bool command();
    bool read_numbers(std::size_t begin, std::size_t end, std::vector<double>& numbers);
    bool pen_moves(const std::vector<double>& numbers, bool pen_down);
    bool move_to(Point p);
    bool draw_to(Point p);
    bool count_object();
    void finish_shape();
    void start_named_group(std::string_view label);
    void page_break(const std::vector<double>& numbers);
    CQB_Point<double> internal(Point p) const {
        return {p.x * kInternalPerUnit + page_offset_, -p.y * kInternalPerUnit};
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    std::string failure_;
    bool done_ = false;

    Point move_;
    Point current_;
    std::int64_t points_since_move_ = 0;
    std::int64_t points_drawn_ = 0;
    std::int64_t objects_ = 0;
    int pages_ = 0;
    std::int64_t page_length_ = 0;
    std::int64_t page_number_ = 0;
    // Internal units along X added for each page after the first.
    double page_offset_ = 0;
    bool relative_ = false;
    bool pen_down_ = false;
    bool sub_path_open_ = false;
    std::unique_ptr<CQB_VemoObject> root_ = std::make_unique<CQB_VemoObjectGroup>();
    std::unique_ptr<CQB_VemoObjectShape> shape_;
    CQB_VemoObject* named_group_ = nullptr;
};

bool PlotReader::Run(std::string& failure) {
    while (!done_ && pos_ < text_.size()) {
        if (!command()) {
            failure = failure_;
            return false;
        }
    }
    finish_shape();
    return true;
}

bool PlotReader::command() {
    const char c = text_[pos_];
    if (!is_upper(c)) {
        // Separators, terminators, "!" prefixes and bytes outside commands.
        ++pos_;
        return true;
    }
    const std::size_t start = pos_;
    std::string_view name;
    const char next = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
    if ((c == 'U' || c == 'D') && is_number_char(next)) {
        name = text_.substr(pos_, 1);
        pos_ += 1;
    } else if (is_upper(next)) {
        name = text_.substr(pos_, 2);
        pos_ += 2;
    } else {
        name = text_.substr(pos_, 1);
        pos_ += 1;
    }
    // The parameters: a label up to its terminator, or numbers up to the next command.
    const std::size_t params = pos_;
    std::size_t end = pos_;
    if (name == "TC") {
        // A label holds no blanks: they end the command as ";" does.
        while (end < text_.size() && text_[end] != ';' && !is_blank(text_[end])) {
            ++end;
        }
    } else if (name == "LB") {
        while (end < text_.size() && text_[end] != '\x03') {
            ++end;
        }
    } else {
        while (end < text_.size() && (is_separator(text_[end]) || is_number_char(text_[end]))) {
            ++end;
        }
    }
    if (end - start > Importer::kMaxCommandBytes) {
        return fail(tarnix::core::format_c("The command at byte %zu is longer than 1 MiB.", start));
    }
    pos_ = end;
    if (name == "TC") {
        start_named_group(text_.substr(params, end - params));
        return count_object();
    }
    if (name == "PG") {
        finish_shape();
        return true;
    }
    const bool pen_up = name == "PU" || name == "U";
    const bool pen_down = name == "PD" || name == "D";
    const bool absolute = name == "PA";
    const bool relative = name == "PR";
    const bool page = name == "TB";
    if (!pen_up && !pen_down && !absolute && !relative && !page) {
        return true;
    }
    std::vector<double> numbers;
    if (!read_numbers(params, end, numbers)) {
        return false;
    }
    if (page) {
        page_break(numbers);
        return true;
    }
    if (absolute || relative) {
        relative_ = relative;
    } else {
        pen_down_ = pen_down;
    }
    return pen_moves(numbers, pen_down_);
}

bool PlotReader::read_numbers(std::size_t begin, std::size_t end, std::vector<double>& numbers) {
    std::size_t at = begin;
    while (at < end) {
        if (is_separator(text_[at])) {
            ++at;
            continue;
        }
        const std::size_t first = at;
        while (at < end && is_number_char(text_[at])) {
            ++at;
        }
        double value = 0;
        if (!tarnix::core::parse_c_double(text_.substr(first, at - first), value)) {
            // An unreadable number ends the command; what came before it stands.
            return true;
        }
        if (!(std::fabs(value) <= Importer::kMaxCoordinate)) {
            return fail(tarnix::core::format_c(
                "The number at byte %zu lies beyond the range of plotter units.", first));
        }
        numbers.push_back(value);
    }
    return true;
}

bool PlotReader::pen_moves(const std::vector<double>& numbers, bool pen_down) {
    // Pairs; a trailing odd number is ignored.
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) {
        Point p{numbers[i], numbers[i + 1]};
        if (relative_) {
            p.x += current_.x;
            p.y += current_.y;
        }
        if (!(std::fabs(p.x) <= Importer::kMaxCoordinate) ||
            !(std::fabs(p.y) <= Importer::kMaxCoordinate)) {
            return fail("A coordinate lies beyond the range of plotter units.");
        }
        if (!(pen_down ? draw_to(p) : move_to(p))) {
            return false;
        }
    }
    return true;
}

bool PlotReader::move_to(Point p) {
    move_ = p;
    current_ = p;
    points_since_move_ = 0;
    return true;
}

bool PlotReader::draw_to(Point p) {
    if (points_drawn_ >= Importer::kMaxPoints) {
        return fail("The file draws more than 10,000,000 points.");
    }
    // A pen-up move starts a sub-path at the move point; a stroke after "PG" or "TC" without
    // one goes on from the current position, in a new shape after "PG".
    if (points_since_move_ == 0 || !sub_path_open_) {
        if (shape_ == nullptr) {
            if (!count_object()) {
                return false;
            }
            shape_ = std::make_unique<CQB_VemoObjectShape>();
        }
        const CQB_Point<double> start = internal(points_since_move_ == 0 ? move_ : current_);
        shape_->path_list.MoveTo(start.x, start.y, CQB_VemoPathList::kFinishCloseIfEndsMeet);
        sub_path_open_ = true;
    }
    const CQB_Point<double> to = internal(p);
    shape_->path_list.LineTo(to.x, to.y);
    current_ = p;
    ++points_since_move_;
    ++points_drawn_;
    return true;
}

bool PlotReader::count_object() {
    if (++objects_ > Importer::kMaxObjects) {
        return fail("The file holds more than 10,000 shapes and groups.");
    }
    return true;
}

void PlotReader::finish_shape() {
    if (shape_ == nullptr) {
        return;
    }
    shape_->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
    sub_path_open_ = false;
    shape_->RefreshGeometry(0);
    CQB_VemoObject* parent = named_group_ != nullptr ? named_group_ : root_.get();
    parent->AdoptChild(std::move(shape_));
    shape_.reset();
}

void PlotReader::start_named_group(std::string_view label) {
    // A shape before the first named group carries on into it.
    if (shape_ != nullptr && named_group_ != nullptr) {
        finish_shape();
    } else if (shape_ != nullptr) {
        shape_->path_list.FinishOpenSubPath(CQB_VemoPathList::kFinishCloseIfEndsMeet);
        sub_path_open_ = false;
    }
    auto group = std::make_unique<CQB_VemoObjectGroup>();
    const std::wstring name =
        L"TC" + tarnix::platform::ansi_to_wide(label.substr(0, kMaxLabelChars));
    group->name.Set(name.c_str());
    named_group_ = group.get();
    root_->AdoptChild(std::move(group));
}

void PlotReader::page_break(const std::vector<double>& numbers) {
    ++pages_;
    const double third = numbers.size() >= 3 ? numbers[2] : 0.0;
    if (!numbers.empty()) {
        page_length_ = static_cast<std::int64_t>(numbers.back());
    }
    page_number_ = static_cast<std::int64_t>(third);
    if (pages_ >= 2) {
        page_offset_ += third * kInternalPerUnit + 100.0;
    }
    if (pages_ >= 3) {
        done_ = true;
    }
}

std::unique_ptr<CQB_VemoObject> PlotReader::Finish(const CQB_FilePath& path, std::string& failure) {
    if (points_drawn_ == 0 || root_->children.empty()) {
        failure = "The file draws nothing.";
        return nullptr;
    }
    root_->UpdateBoundsDeep(true);
    const auto& box = root_->GetBounds();
    root_->TransformPaths(tarnix::geometry::translation(-box.x1, -box.y1), kTransformKeep);
    std::unique_ptr<CQB_VemoObject> result = std::move(root_);
    if (result->children.size() == 1) {
        std::unique_ptr<CQB_VemoObject> only = result->TakeChild(result->children.front().get());
        result = std::move(only);
    }
    const std::wstring name = path.GetFileName();
    result->name.Set(name.c_str());
    result->library.Set(name.c_str());
    result->file_path = path;
    return result;
}

}  // namespace

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterPlt::ImportFile(const CQB_FilePath& path,
                                                                      std::uint32_t) {
    failure_.clear();
    std::string text;
    if (!tarnix::formats::read_import_file(path, kMaxFileBytes, text, failure_)) {
        return nullptr;
    }
    return ImportText(text, path);
}

std::unique_ptr<CQB_VemoObject> CQB_VemoObjectImporterPlt::ImportText(std::string_view text,
                                                                      const CQB_FilePath& path) {
    failure_.clear();
    if (text.size() > kMaxFileBytes) {
        failure_ = "The file is larger than 64 MiB.";
        return nullptr;
    }
    PlotReader reader(text);
    if (!reader.Run(failure_)) {
        return nullptr;
    }
    std::unique_ptr<CQB_VemoObject> result = reader.Finish(path, failure_);
    if (result != nullptr) {
        SetSourcePath(path);
    }
    return result;
}
