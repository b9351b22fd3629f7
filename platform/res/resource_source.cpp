// Compiler of dialog and accelerator sources into templates and tables.
#include "platform/res/resource_source.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/res/menu_template.h"
#include "platform/res/resource_pack.h"

namespace tarnix::res {

namespace {

// Flow layout, in dialog units.
constexpr int kMargin = 7;
constexpr int kGap = 4;

// Resource type numbers of the system.
constexpr std::uint32_t kTypeCursor = 1;
constexpr std::uint32_t kTypeIcon = 3;
constexpr std::uint32_t kTypeMenu = 4;
constexpr std::uint32_t kTypeDialog = 5;
constexpr std::uint32_t kTypeAccelerator = 9;

const std::map<std::string, std::uint32_t, std::less<>>& style_names() {
    static const std::map<std::string, std::uint32_t, std::less<>> names = {
        {"WS_POPUP", 0x80000000},
        {"WS_CHILD", 0x40000000},
        {"WS_VISIBLE", 0x10000000},
        {"WS_DISABLED", 0x08000000},
        {"WS_CLIPSIBLINGS", 0x04000000},
        {"WS_CLIPCHILDREN", 0x02000000},
        {"WS_CAPTION", 0x00C00000},
        {"WS_BORDER", 0x00800000},
        {"WS_DLGFRAME", 0x00400000},
        {"WS_VSCROLL", 0x00200000},
        {"WS_HSCROLL", 0x00100000},
        {"WS_SYSMENU", 0x00080000},
        {"WS_MINIMIZEBOX", 0x00020000},
        {"WS_MAXIMIZEBOX", 0x00010000},
        {"WS_THICKFRAME", 0x00040000},
        {"WS_GROUP", 0x00020000},
        {"WS_TABSTOP", 0x00010000},
        {"DS_SETFONT", 0x40},
        {"DS_MODALFRAME", 0x80},
        {"DS_CONTROL", 0x400},
        {"DS_CENTER", 0x800},
        {"BS_PUSHBUTTON", 0x0},
        {"BS_DEFPUSHBUTTON", 0x1},
        {"BS_CHECKBOX", 0x2},
        {"BS_AUTOCHECKBOX", 0x3},
        {"BS_3STATE", 0x5},
        {"BS_AUTO3STATE", 0x6},
        {"BS_RADIOBUTTON", 0x4},
        {"BS_3STATE", 0x5},
        {"BS_AUTO3STATE", 0x6},
        {"BS_GROUPBOX", 0x7},
        {"BS_AUTORADIOBUTTON", 0x9},
        {"BS_OWNERDRAW", 0xB},
        {"BS_ICON", 0x40},
        {"BS_BITMAP", 0x80},
        {"BS_PUSHLIKE", 0x1000},
        {"LVS_REPORT", 0x1},
        {"LVS_SINGLESEL", 0x4},
        {"LVS_SHOWSELALWAYS", 0x8},
        {"LVS_OWNERDRAWFIXED", 0x400},
        {"LVS_NOCOLUMNHEADER", 0x4000},
        {"TVS_HASBUTTONS", 0x1},
        {"TVS_HASLINES", 0x2},
        {"TVS_LINESATROOT", 0x4},
        {"TVS_SHOWSELALWAYS", 0x20},
        {"SS_LEFT", 0x0},
        {"SS_CENTER", 0x1},
        {"SS_RIGHT", 0x2},
        {"SS_NOPREFIX", 0x80},
        {"SS_NOTIFY", 0x100},
        {"ES_LEFT", 0x0},
        {"ES_CENTER", 0x1},
        {"ES_RIGHT", 0x2},
        {"ES_MULTILINE", 0x4},
        {"ES_AUTOHSCROLL", 0x80},
        {"ES_NUMBER", 0x2000},
        {"ES_PASSWORD", 0x20},
        {"ES_READONLY", 0x800},
        {"ES_WANTRETURN", 0x1000},
        {"CBS_DROPDOWN", 0x2},
        {"CBS_DROPDOWNLIST", 0x3},
        {"CBS_OWNERDRAWFIXED", 0x10},
        {"CBS_HASSTRINGS", 0x200},
        {"PBS_SMOOTH", 0x1},
        {"PBS_MARQUEE", 0x8},
        {"SBS_HORZ", 0x0},
        {"SBS_VERT", 0x1},
        {"TBS_VERT", 0x2},
        {"TBS_NOTICKS", 0x10},
        {"UDS_WRAP", 0x1},
        {"UDS_SETBUDDYINT", 0x2},
        {"UDS_ALIGNRIGHT", 0x4},
        {"UDS_ARROWKEYS", 0x20},
        {"WS_EX_CLIENTEDGE", 0x200},
        {"WS_EX_CONTROLPARENT", 0x10000},
        {"WS_EX_TOOLWINDOW", 0x80},
        {"WS_EX_TOPMOST", 0x8},
        {"WS_EX_ACCEPTFILES", 0x10},
        {"WS_EX_DLGMODALFRAME", 0x1},
    };
    return names;
}

// The classes a dialog item may name; the program's own drawn controls carry a prefix.
bool known_class(const std::string& name) {
    static const std::set<std::string> names = {
        "BUTTON",
        "STATIC",
        "EDIT",
        "COMBOBOX",
        "LISTBOX",
        "SCROLLBAR",
        "msctls_progress32",
        "msctls_trackbar32",
        "msctls_updown32",
        "SysListView32",
        "SysTreeView32",
        "SysTabControl32",
        "tooltips_class32",
        "SysLink",
        "RichEdit20W",
    };
    return names.count(name) > 0 || name.rfind("WNDCLASS_", 0) == 0;
}

struct Token {
    std::string text;
    bool quoted = false;
};

bool tokenize(std::string_view line, std::vector<Token>* out, std::string* error) {
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        if (c == '#') {
            break;
        }
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
            continue;
        }
        Token t;
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\' && i < line.size()) {
                    char e = line[i++];
                    t.text.push_back(e == 'n' ? '\n' : (e == 't' ? '\t' : e));
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    t.text.push_back(d);
                }
            }
            if (!closed) {
                *error = "unterminated text";
                return false;
            }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
                t.text.push_back(line[i++]);
            }
        }
        out->push_back(std::move(t));
    }
    return true;
}

bool parse_int(const std::string& s, long long* out) {
    const char* b = s.data();
    const char* e = s.data() + s.size();
    bool negative = false;
    if (b != e && *b == '-') {
        negative = true;
        ++b;
    }
    int base = 10;
    if (e - b > 2 && b[0] == '0' && (b[1] == 'x' || b[1] == 'X')) {
        base = 16;
        b += 2;
    }
    long long v = 0;
    auto r = std::from_chars(b, e, v, base);
    if (r.ec != std::errc() || r.ptr != e || b == e) {
        return false;
    }
    *out = negative ? -v : v;
    return true;
}

bool parse_dimension(const std::string& s, std::int16_t* out) {
    long long v = 0;
    if (!parse_int(s, &v) || v < -32768 || v > 32767) {
        return false;
    }
    *out = static_cast<std::int16_t>(v);
    return true;
}

bool parse_styles(const std::string& s, std::uint32_t* out, std::string* error) {
    std::uint32_t bits = 0;
    std::size_t start = 0;
    while (start <= s.size()) {
        std::size_t bar = s.find('|', start);
        std::string name =
            s.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        long long v = 0;
        auto it = style_names().find(name);
        if (it != style_names().end()) {
            bits |= it->second;
        } else if (parse_int(name, &v) && v >= 0 && v <= 0xffffffffLL) {
            bits |= static_cast<std::uint32_t>(v);
        } else {
            *error = "unknown style " + name;
            return false;
        }
        if (bar == std::string::npos) {
            break;
        }
        start = bar + 1;
    }
    *out = bits;
    return true;
}

void default_size(const std::string& cls, std::uint32_t style, std::int16_t* cx, std::int16_t* cy) {
    if (cls == "STATIC") {
        *cx = 60;
        *cy = 8;
    } else if (cls == "EDIT" || cls == "COMBOBOX") {
        *cx = 60;
        *cy = 12;
    } else if (cls == "BUTTON" && (style & 0xF) != 0 && (style & 0xF) != 1) {
        *cx = 60;
        *cy = 10;
    } else {
        *cx = 50;
        *cy = 14;
    }
}

std::uint32_t default_item_style(const std::string& cls) {
    if (cls == "BUTTON" || cls == "EDIT" || cls == "COMBOBOX" || cls == "LISTBOX") {
        return 0x00010000;  // WS_TABSTOP
    }
    return 0;
}

bool with_line(std::string* error, int line, const std::string& message) {
    *error = "line " + std::to_string(line) + ": " + message;
    return false;
}

struct Flow {
    int x = kMargin;
    int y = kMargin;
    int row_height = 0;
};

// Takes the line at `pos` and moves past its newline; false once the text is used up.
bool next_line(std::string_view text, std::size_t& pos, std::string_view& line) {
    if (pos > text.size()) {
        return false;
    }
    std::size_t end = text.find('\n', pos);
    line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    pos = end == std::string_view::npos ? text.size() + 1 : end + 1;
    return true;
}

// Calls `each` with the tokens of every line that has some and the line, `line_no` counting the
// lines; stops at a line that does not split into tokens or that `each` refuses (false, its
// error set).
template <class Each>
bool each_token_line(std::string_view text, std::string* error, int* line_no, const Each& each) {
    *line_no = 0;
    std::size_t pos = 0;
    std::string_view line;
    while (next_line(text, pos, line)) {
        ++*line_no;
        std::vector<Token> t;
        std::string message;
        if (!tokenize(line, &t, &message)) {
            return with_line(error, *line_no, message);
        }
        if (!t.empty() && !each(t, line)) {
            return false;
        }
    }
    return true;
}

}  // namespace

bool compile_dialog_source(std::string_view text, DialogTemplate* out, std::string* error) {
    DialogTemplate d;
    d.style = 0x80000000 | 0x00C00000 | 0x00080000 | 0x80 | 0x40;
    d.font_face = L"Sans";
    d.font_points = 9;
    bool have_size = false;
    Flow flow;
    std::set<std::int32_t> ids;
    int line_no = 0;
    bool read = each_token_line(
        text, error, &line_no, [&](const std::vector<Token>& t, std::string_view line) {
            std::string message;
            const std::string& key = t[0].text;
            std::wstring wide;
            if (key == "caption" && t.size() == 2 && t[1].quoted) {
                if (!from_utf8(t[1].text, &d.caption)) {
                    return with_line(error, line_no, "caption is not UTF-8");
                }
            } else if (key == "font" && t.size() == 3 && t[1].quoted) {
                long long points = 0;
                if (!from_utf8(t[1].text, &d.font_face) || !parse_int(t[2].text, &points) ||
                    points < 1 || points > 72) {
                    return with_line(error, line_no, "bad font");
                }
                d.font_points = static_cast<std::uint16_t>(points);
            } else if (key == "size" && t.size() == 3) {
                if (!parse_dimension(t[1].text, &d.cx) || !parse_dimension(t[2].text, &d.cy) ||
                    d.cx <= 0 || d.cy <= 0) {
                    return with_line(error, line_no, "bad size");
                }
                have_size = true;
            } else if ((key == "style" || key == "exstyle") && t.size() == 2) {
                if (!parse_styles(t[1].text, key == "style" ? &d.style : &d.ex_style, &message)) {
                    return with_line(error, line_no, message);
                }
            } else if (key == "row" && t.size() == 1) {
                if (flow.row_height > 0) {
                    flow.y += flow.row_height + kGap;
                }
                flow.x = kMargin;
                flow.row_height = 0;
            } else if (key == "item" && t.size() >= 4 && t[3].quoted) {
                if (!have_size) {
                    return with_line(error, line_no, "item before the dialog's size");
                }
                DialogItem item;
                const std::string& cls = t[1].text;
                if (!known_class(cls)) {
                    return with_line(error, line_no, "unknown class " + cls);
                }
                long long id = 0;
                if (!parse_int(t[2].text, &id) || id < -1 || id > 0xffff) {
                    return with_line(error, line_no, "bad id " + t[2].text);
                }
                if (id != -1 && !ids.insert(static_cast<std::int32_t>(id)).second) {
                    return with_line(error, line_no, "duplicate item id " + t[2].text);
                }
                item.class_name.assign(cls.begin(), cls.end());
                item.id = static_cast<std::int32_t>(id);
                if (!from_utf8(t[3].text, &item.text)) {
                    return with_line(error, line_no, "text is not UTF-8");
                }
                item.style = 0x40000000 | 0x10000000 | default_item_style(cls);
                bool placed = false;
                bool sized = false;
                for (std::size_t i = 4; i < t.size();) {
                    const std::string& opt = t[i].text;
                    if (opt == "at" && i + 4 < t.size()) {
                        if (!parse_dimension(t[i + 1].text, &item.x) ||
                            !parse_dimension(t[i + 2].text, &item.y) ||
                            !parse_dimension(t[i + 3].text, &item.cx) ||
                            !parse_dimension(t[i + 4].text, &item.cy)) {
                            return with_line(error, line_no, "bad rectangle");
                        }
                        placed = sized = true;
                        i += 5;
                    } else if (opt == "size" && i + 2 < t.size()) {
                        if (!parse_dimension(t[i + 1].text, &item.cx) ||
                            !parse_dimension(t[i + 2].text, &item.cy)) {
                            return with_line(error, line_no, "bad size");
                        }
                        sized = true;
                        i += 3;
                    } else if ((opt == "style" || opt == "exstyle") && i + 1 < t.size()) {
                        std::uint32_t bits = 0;
                        if (!parse_styles(t[i + 1].text, &bits, &message)) {
                            return with_line(error, line_no, message);
                        }
                        if (opt == "style") {
                            item.style |= bits;
                        } else {
                            item.ex_style |= bits;
                        }
                        i += 2;
                    } else if (opt == "notab") {
                        item.style &= ~0x00010000u;
                        ++i;
                    } else if (opt == "hidden") {
                        item.style &= ~0x10000000u;
                        ++i;
                    } else {
                        return with_line(error, line_no, "unexpected " + opt);
                    }
                }
                if (!sized) {
                    default_size(cls, item.style, &item.cx, &item.cy);
                }
                if (!placed) {
                    item.x = static_cast<std::int16_t>(flow.x);
                    item.y = static_cast<std::int16_t>(flow.y);
                    flow.x += item.cx + kGap;
                    flow.row_height = std::max<int>(flow.row_height, item.cy);
                }
                if (item.cx < 0 || item.cy < 0 || item.x < 0 || item.y < 0 ||
                    item.x + item.cx > d.cx || item.y + item.cy > d.cy) {
                    return with_line(error, line_no,
                                     "item " + t[2].text + " lies outside the dialog");
                }
                if (d.items.size() >= kMaxDialogItems) {
                    return with_line(error, line_no, "too many items");
                }
                d.items.push_back(std::move(item));
            } else {
                return with_line(error, line_no, "cannot read \"" + std::string(line) + "\"");
            }
            return true;
        });
    if (!read) {
        return false;
    }
    if (!have_size) {
        return with_line(error, line_no, "dialog without size");
    }
    *out = std::move(d);
    return true;
}

bool compile_accelerator_source(std::string_view text, std::vector<Accelerator>* out,
                                std::string* error, std::vector<CommandName>* names) {
    static const std::map<std::string, std::uint16_t, std::less<>> keys = {
        {"VK_BACK", 0x08},     {"VK_TAB", 0x09},      {"VK_RETURN", 0x0D},    {"VK_ESCAPE", 0x1B},
        {"VK_SPACE", 0x20},    {"VK_PRIOR", 0x21},    {"VK_NEXT", 0x22},      {"VK_END", 0x23},
        {"VK_HOME", 0x24},     {"VK_LEFT", 0x25},     {"VK_UP", 0x26},        {"VK_RIGHT", 0x27},
        {"VK_DOWN", 0x28},     {"VK_INSERT", 0x2D},   {"VK_DELETE", 0x2E},    {"VK_ADD", 0x6B},
        {"VK_SUBTRACT", 0x6D}, {"VK_OEM_PLUS", 0xBB}, {"VK_OEM_MINUS", 0xBD},
    };
    std::vector<Accelerator> table;
    std::vector<CommandName> found;
    int line_no = 0;
    bool read =
        each_token_line(text, error, &line_no, [&](const std::vector<Token>& t, std::string_view) {
            if (t.size() < 2) {
                return with_line(error, line_no, "expected a key and a command");
            }
            Accelerator a;
            a.flags = 0x01;  // FVIRTKEY
            long long v = 0;
            if (t[0].quoted && t[0].text.size() == 1 &&
                std::isalnum(static_cast<unsigned char>(t[0].text[0]))) {
                a.key = static_cast<std::uint16_t>(
                    std::toupper(static_cast<unsigned char>(t[0].text[0])));
            } else if (auto it = keys.find(t[0].text); it != keys.end()) {
                a.key = it->second;
            } else if (t[0].text.size() >= 4 && t[0].text.rfind("VK_F", 0) == 0 &&
                       parse_int(t[0].text.substr(4), &v) && v >= 1 && v <= 24) {
                a.key = static_cast<std::uint16_t>(0x70 + v - 1);
            } else if (!t[0].quoted && parse_int(t[0].text, &v) && v > 0 && v < 256) {
                a.key = static_cast<std::uint16_t>(v);
            } else {
                return with_line(error, line_no, "unknown key " + t[0].text);
            }
            if (!parse_int(t[1].text, &v) || v < 0 || v > 0xffff) {
                return with_line(error, line_no, "bad command " + t[1].text);
            }
            a.command = static_cast<std::uint16_t>(v);
            std::size_t first_modifier = 2;
            if (t.size() > 2 && !t[2].quoted && is_command_name(t[2].text)) {
                found.push_back({a.command, t[2].text, line_no});
                first_modifier = 3;
            }
            for (std::size_t i = first_modifier; i < t.size(); ++i) {
                if (t[i].text == "ctrl") {
                    a.flags |= 0x08;
                } else if (t[i].text == "shift") {
                    a.flags |= 0x04;
                } else if (t[i].text == "alt") {
                    a.flags |= 0x10;
                } else {
                    return with_line(error, line_no, "unknown modifier " + t[i].text);
                }
            }
            if (table.size() >= kMaxAccelerators) {
                return with_line(error, line_no, "too many accelerators");
            }
            table.push_back(a);
            return true;
        });
    if (!read) {
        return false;
    }
    *out = std::move(table);
    if (names) {
        *names = std::move(found);
    }
    return true;
}

namespace {

// A cursor's hot spot file: two whole numbers from 0 to 255; a missing file means 0 0.
bool read_hot_spot(const std::filesystem::path& file, std::uint16_t hot[2], std::string* message) {
    std::ifstream in(file);
    if (!in) {
        return true;
    }
    std::string x;
    std::string y;
    in >> x >> y;
    long long values[2] = {0, 0};
    if (!parse_int(x, &values[0]) || !parse_int(y, &values[1]) || values[0] < 0 ||
        values[0] > 255 || values[1] < 0 || values[1] > 255) {
        *message = "the hot spot is not two numbers from 0 to 255";
        return false;
    }
    hot[0] = static_cast<std::uint16_t>(values[0]);
    hot[1] = static_cast<std::uint16_t>(values[1]);
    return true;
}

}  // namespace

bool compile_resource_folder(const std::string& folder, ResourcePackWriter& writer,
                             std::vector<std::string>* errors) {
    namespace fs = std::filesystem;
    bool ok = true;
    auto report = [&](const fs::path& file, const std::string& message) {
        errors->push_back(file.string() + ": " + message);
        ok = false;
    };
    struct Kind {
        const char* sub;
        const char* ext;
        std::uint32_t type;
        const char* type_name;  // for named types
    };
    const Kind kinds[] = {{"dialogs", ".dlg", kTypeDialog, ""},
                          {"accelerators", ".acc", kTypeAccelerator, ""},
                          {"menus", ".menu", kTypeMenu, ""},
                          {"icons", ".png", kTypeIcon, ""},
                          {"cursors", ".png", kTypeCursor, ""},
                          {"pictures", ".png", 0, "GFXX"},
                          {"artworks", ".svgz", 0, "SVGZ"}};
    for (const auto& kind : kinds) {
        fs::path dir = fs::path(folder) / kind.sub;
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            continue;
        }
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir, ec)) {
            if (e.is_regular_file() && e.path().extension() == kind.ext) {
                files.push_back(e.path());
            }
        }
        std::sort(files.begin(), files.end());
        for (const auto& file : files) {
            long long id = 0;
            if (!parse_int(file.stem().string(), &id) || id < 1 || id > 0xffff) {
                report(file, "file name is not a resource id");
                continue;
            }
            std::ifstream in(file, std::ios::binary);
            std::string bytes((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
            std::vector<std::uint8_t> data;
            std::string message;
            if (kind.type == kTypeDialog) {
                DialogTemplate d;
                if (!compile_dialog_source(bytes, &d, &message)) {
                    report(file, message);
                    continue;
                }
                data = encode_dialog(d);
            } else if (kind.type == kTypeMenu) {
                std::vector<MenuItemTemplate> menu;
                if (!compile_menu_source(bytes, &menu, &message)) {
                    report(file, message);
                    continue;
                }
                data = encode_menu(menu);
            } else if (kind.type == kTypeAccelerator) {
                std::vector<Accelerator> table;
                if (!compile_accelerator_source(bytes, &table, &message)) {
                    report(file, message);
                    continue;
                }
                data = encode_accelerators(table);
            } else if (kind.type_name == std::string("SVGZ")) {
                // Kept compressed; the reader gunzips it.
                if (bytes.size() < 2 || static_cast<unsigned char>(bytes[0]) != 0x1f ||
                    static_cast<unsigned char>(bytes[1]) != 0x8b) {
                    report(file, "not a gzip file");
                    continue;
                }
                data.assign(bytes.begin(), bytes.end());
            } else {
                static const unsigned char kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
                if (bytes.size() < 8 ||
                    !std::equal(kPng, kPng + 8, bytes.begin(), [](unsigned char a, char b) {
                        return a == static_cast<unsigned char>(b);
                    })) {
                    report(file, "not a PNG file");
                    continue;
                }
                if (kind.type == kTypeCursor) {
                    // The hot spot ("X Y" beside the picture, 0 0 without it) goes first.
                    std::uint16_t hot[2] = {0, 0};
                    if (!read_hot_spot(fs::path(file).replace_extension(".hot"), hot, &message)) {
                        report(file, message);
                        continue;
                    }
                    data = {static_cast<std::uint8_t>(hot[0] & 0xff),
                            static_cast<std::uint8_t>(hot[0] >> 8),
                            static_cast<std::uint8_t>(hot[1] & 0xff),
                            static_cast<std::uint8_t>(hot[1] >> 8)};
                }
                data.insert(data.end(), bytes.begin(), bytes.end());
            }
            if (!writer.add({kind.type, kind.type_name}, static_cast<std::uint32_t>(id), data,
                            &message)) {
                report(file, message);
            }
        }
    }
    return ok;
}

}  // namespace tarnix::res
