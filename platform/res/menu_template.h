// Menu templates as stored in resource packs, and the indented menu source they come from.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarnix::res {

struct MenuItemTemplate {
    std::uint16_t id = 0;
    bool separator = false;
    bool grayed = false;
    bool checked = false;
    std::wstring text;  // "&File", "Copy\tCtrl+C"
    std::vector<MenuItemTemplate> children;
    bool operator==(const MenuItemTemplate&) const = default;
};

constexpr std::size_t kMaxMenuItems = 4096;
constexpr int kMaxMenuDepth = 8;

std::vector<std::uint8_t> encode_menu(const std::vector<MenuItemTemplate>& items);
// Answers false with a message for malformed data; out is left unchanged then.
bool decode_menu(std::span<const std::uint8_t> data, std::vector<MenuItemTemplate>* out,
                 std::string* error);

// A command's name as a source line gives it after the id ("edit-copy"), with the line.
struct CommandName {
    std::uint16_t id = 0;
    std::string name;
    int line = 0;
};

// A command name: lower-case words of letters and digits joined by hyphens, at least two words,
// so that no name is taken for a keyword ("grayed", "ctrl").
bool is_command_name(std::string_view word);

// A menu source: one item a line, nested by indentation (two spaces a level):
//   "&Edit"                          a sub-menu: the lines indented below are its items
//     "&Copy\tCtrl+C" 57634 [edit-copy] [grayed] [checked]
//     separator
// A command id given twice in one menu (the items directly under one sub-menu, or the top
// level) is refused; errors name the line ("line 4: duplicate id 57634"). The names the items
// give go to `names` when it is set; the packed template does not keep them.
bool compile_menu_source(std::string_view text, std::vector<MenuItemTemplate>* out,
                         std::string* error, std::vector<CommandName>* names = nullptr);

}  // namespace tarnix::res
