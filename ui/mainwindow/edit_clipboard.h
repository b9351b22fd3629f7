// What the Paste command makes of the text on the system clipboard: a file to place, or the
// text a selected text object takes.
#pragma once

#include <cstddef>
#include <string>

class CQB_FilePath;

namespace tarnix::ui {

// Longer clipboard texts are not taken for a path.
inline constexpr std::size_t kMaxClipboardPath = 4096;

// The file the text names: one line holding an absolute path or a "file:" address of an
// existing regular file, surrounding blanks ignored. False for anything else.
bool ClipboardFilePath(const std::wstring& text, CQB_FilePath& out);

// `text` with the characters from `start` to `end` replaced by `pasted`; the range is clamped
// to the text and put in order first.
std::wstring ReplaceTextRange(const std::wstring& text, int start, int end,
                              const std::wstring& pasted);

}  // namespace tarnix::ui
