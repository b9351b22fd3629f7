// The file-type table, pattern aliases, the filter list and the filter text of the dialogs.
#include "framework/dialogs/file_types.h"

#include <algorithm>
#include <set>

#include "core/files/file_path.h"
#include "core/text/wstring.h"
#include "platform/sys/text_case.h"

namespace {

struct FileType {
    const wchar_t* pattern;
    const wchar_t* description;
};

// "*.pct" reads "PICT (*.pict)" and "*.prn" lacks its closing parenthesis, as shipped.
constexpr FileType kFileTypes[] = {
    {L"*.*", L"All Files (*.*)"},
    {L"*.ai", L"Adobe Illustrator (*.ai)"},
    {L"*.aiff", L"AIFF (*.aiff)"},
    {L"*.script", L"Apple Script (*.script)"},
    {L"*.art", L"Artista Design (*.art)"},
    {L"*.avi", L"AVI (*.avi)"},
    {L"*.bin", L"Binary (*.bin)"},
    {L"*.bmp", L"Bitmap (*.bmp)"},
    {L"*.css", L"CSS (*.css)"},
    {L"*.csv", L"CSV (*.csv)"},
    {L"*.doc", L"Microsoft Word Document (*.doc)"},
    {L"*.dvc", L"DVC (*.dvc)"},
    {L"*.dst", L"Tajima (*.dst)"},
    {L"*.dxf", L"DXF (*.dxf)"},
    {L"*.dwg", L"DWG (*.dwg)"},
    {L"*.eps", L"EPS (*.eps)"},
    {L"*.exp", L"Melco (*.exp)"},
    {L"*.fcm", L"ScanNCut (*.fcm)"},
    {L"*.fla", L"Flash Movie (*.fla)"},
    {L"*.flc", L"FLC (*.flc)"},
    {L"*.flv", L"FLV (*.flv)"},
    {L"*.nc", L"G-code (*.nc)"},
    {L"*.gif", L"GIF (*.gif)"},
    {L"*.gsd", L"GSD (*.gsd)"},
    {L"*.html", L"HTML (*.html)"},
    {L"*.hus", L"Husqvarna (*.hus)"},
    {L"*.ico", L"Windows Icon (*.ico)"},
    {L"*.icns", L"Icon (*.icns)"},
    {L"*.ini", L"INI (*.ini)"},
    {L"*.jef", L"Janome (*.jef)"},
    {L"*.jpg", L"JPEG (*.jpg)"},
    {L"*.midi", L"Midi (*.midi)"},
    {L"*.mov", L"QuickTime Movie (*.mov)"},
    {L"*.mp3", L"MP3 (*.mp3)"},
    {L"*.mpg", L"MPEG (*.mpg)"},
    {L"*.mp4", L"MPEG-4 (*.mp4)"},
    {L"*.mtc", L"MTC (*.mtc)"},
    {L"*.otf", L"Open Type Font (*.otf)"},
    {L"*.opf", L"Single Line Font (*.opf)"},
    {L"*.pdf", L"PDF (*.pdf)"},
    {L"*.pec", L"Brother (*.pec)"},
    {L"*.pes", L"Brother (*.pes)"},
    {L"*.pct", L"PICT (*.pict)"},
    {L"*.plt", L"HPGL Plotter (*.plt)"},
    {L"*.png", L"PNG (*.png)"},
    {L"*.psd", L"Photoshop (*.psd)"},
    {L"*.prn", L"PRN (*.prn"},
    {L"*.strings", L"Strings (*.strings)"},
    {L"*.studio", L"Silhouette Studio (*.studio)"},
    {L"*.studio3", L"Silhouette Studio 3 (*.studio3)"},
    {L"*.vemo", L"VEMO (*.vemo)"},
    {L"*.vemoproj", L"VEMO Publish Project (*.vemoproj)"},
    {L"*.datasource", L"Template Data Source (*.datasource)"},
    {L"*.plyx", L"Korrand (*.plyx)"},
    {L"*.plyx2", L"Korrand 2 (*.plyx2)"},
    {L"*.plyx3", L"Korrand 3 (*.plyx3)"},
    {L"*.plyx4", L"Korrand 4 (*.plyx4)"},
    {L"*.plyx5", L"Korrand 5 (*.plyx5)"},
    {L"*.plyx6", L"Korrand 6 (*.plyx6)"},
    {L"*.plyx7", L"Korrand 7 (*.plyx7)"},
    {L"*.lyxo", L"Korrand Lib (*.lyxo)"},
    {L"*.lyxo2", L"Korrand 2 Lib (*.lyxo2)"},
    {L"*.sew", L"Janome (*.sew)"},
    {L"*.svg", L"SVG (*.svg)"},
    {L"*.svgz", L"SVG Compressed (*.svgz)"},
    {L"*.swf", L"Flash Animation (*.swf)"},
    {L"*.exe", L"Flash Projector (*.exe)"},
    {L"*.tiff", L"TIFF (*.tiff)"},
    {L"*.tga", L"Targa (*.tga)"},
    {L"*.txt", L"Text (*.txt)"},
    {L"*.ttf", L"True Type Font (*.ttf)"},
    {L"*.vip", L"Viking (*.vip)"},
    {L"*.tx4", L"Tarnix 4 (*.tx4)"},
    {L"*.tx5", L"Tarnix 5 (*.tx5)"},
    {L"*.wav", L"Wave (*.wav)"},
    {L"*.wmv", L"Windows Media Video (*.wmv)"},
    {L"*.wpc", L"Radizaz (*.wpc)"},
    {L"*.xml", L"XML (*.xml)"},
    {L"*.xxx", L"Singer (*.xxx)"},
};

struct Alias {
    const wchar_t* pattern;
    const wchar_t* expansion;
};

constexpr Alias kAliases[] = {
    {L"*.aiff", L"*.aiff;*.aif"}, {L"*.html", L"*.htm;*.html"},
    {L"*.jpg", L"*.jpg;*.jpeg"},  {L"*.mpg", L"*.mpg;*.mpeg;*.mp3"},
    {L"*.pct", L"*.pct;*.pict"},  {L"*.tiff", L"*.tif;*.tiff"},
    {L"*.tga", L"*.tga;*.targa"},
};

std::unique_ptr<CQB_FilePatternGroup> group_from(const wchar_t* pattern) {
    auto group = std::make_unique<CQB_FilePatternGroup>();
    group->source = pattern ? pattern : L"";
    const std::wstring expansion = ExpandPatternAliases(group->source.c_str());
    std::size_t start = 0;
    while (start <= expansion.size()) {
        std::size_t end = expansion.find(L';', start);
        if (end == std::wstring::npos) {
            end = expansion.size();
        }
        if (end > start) {
            group->patterns.push_back(expansion.substr(start, end - start));
        }
        start = end + 1;
    }
    return group;
}

void append_with_zero(std::wstring& out, const std::wstring& text) {
    out += text;
    out.push_back(L'\0');
}

std::wstring joined(const std::vector<std::wstring>& patterns) {
    std::wstring out;
    for (std::size_t i = 0; i < patterns.size(); ++i) {
        if (i) {
            out.push_back(L';');
        }
        out += patterns[i];
    }
    return out;
}

}  // namespace

bool LookUpFileTypeDescription(const wchar_t* pattern, std::wstring& out) {
    if (pattern == nullptr) {
        return false;
    }
    for (const FileType& t : kFileTypes) {
        if (std::wcscmp(t.pattern, pattern) == 0) {
            out = t.description;
            return true;
        }
    }
    return false;
}

std::wstring ExpandPatternAliases(const wchar_t* pattern) {
    std::wstring p = pattern ? pattern : L"";
    for (const Alias& a : kAliases) {
        if (tarnix::platform::equal_ignoring_case(p, a.pattern)) {
            return a.expansion;
        }
    }
    if (!p.empty() && p[0] == L'*') {
        p.erase(0, 1);
    }
    if (!p.empty() && p[0] == L'.') {
        p.erase(0, 1);
    }
    return L"*." + p;
}

std::vector<std::wstring> CQB_FileTypeEntry::AllPatterns() const {
    std::vector<std::wstring> out;
    for (const auto& g : groups) {
        out.insert(out.end(), g->patterns.begin(), g->patterns.end());
    }
    return out;
}

void CQB_FileTypeFilterList::AddType(const wchar_t* description, std::size_t count,
                                     const wchar_t* const* patterns) {
    auto entry = std::make_unique<CQB_FileTypeEntry>();
    entry->description = description ? description : L"";
    for (std::size_t i = 0; patterns && i < count; ++i) {
        if (patterns[i]) {
            entry->groups.push_back(group_from(patterns[i]));
        }
    }
    entries_.push_back(std::move(entry));
}

void CQB_FileTypeFilterList::AddTypeForPattern(const wchar_t* pattern) {
    std::wstring description;
    LookUpFileTypeDescription(pattern, description);
    AddType(description.c_str(), 1, &pattern);
}

void CQB_FileTypeFilterList::AddAllFiles() {
    const wchar_t* all = L"*.*";
    AddType(L"All Files (*.*)", 1, &all);
}

void CQB_FileTypeFilterList::AddImageTypes(std::initializer_list<const wchar_t*> patterns) {
    AddType(L"All Images", patterns.size(), patterns.begin());
    for (const wchar_t* pattern : patterns) {
        AddTypeForPattern(pattern);
    }
    AddAllFiles();
}

void CQB_FileTypeFilterList::AddAllReadableFiles() {
    auto entry = std::make_unique<CQB_FileTypeEntry>();
    entry->description = L"All Readable Files";
    std::set<std::wstring> seen;
    for (const auto& e : entries_) {
        for (const auto& g : e->groups) {
            if (seen.insert(g->source).second) {
                entry->groups.push_back(group_from(g->source.c_str()));
            }
        }
    }
    entries_.insert(entries_.begin(), std::move(entry));
}

void CQB_FileTypeFilterList::SetDescription(const wchar_t* text) {
    description_ = text ? text : L"";
    collected_count_ = 0;
}

bool CQB_FileTypeFilterList::CollectPattern(const wchar_t* pattern) {
    if (pattern == nullptr) {
        std::vector<const wchar_t*> pointers;
        for (std::size_t i = 0; i < collected_count_ && i < collected_.size(); ++i) {
            pointers.push_back(collected_[i].c_str());
        }
        AddType(description_.c_str(), pointers.size(), pointers.data());
        collected_.clear();
        return true;
    }
    if (wcsnlen(pattern, kMaxPatternLength + 1) > kMaxPatternLength ||
        collected_count_ >= kMaxCollectedPatterns) {
        return false;
    }
    collected_.resize(collected_count_);
    collected_.emplace_back(pattern);
    ++collected_count_;
    return true;
}

bool CQB_FileTypeFilterList::GetCollectedExtension(std::size_t index, std::wstring& out) const {
    if (index >= collected_count_ || index >= collected_.size()) {
        return false;
    }
    const std::wstring& p = collected_[index];
    const std::size_t dot = p.find(L'.');
    out = dot == std::wstring::npos ? std::wstring() : p.substr(dot + 1);
    return true;
}

void CQB_FileTypeFilterList::Clear() {
    entries_.clear();
}

void BuildFileFilterString(const CQB_FileTypeFilterList& list, std::wstring& out, unsigned flags) {
    if (!(flags & 8)) {
        for (const auto& e : list.Entries()) {
            append_with_zero(out, e->description);
            append_with_zero(out, joined(e->AllPatterns()));
        }
    }
    if (flags & (1 | 8)) {
        for (std::size_t i = 0; i < list.CollectedCount() && i < list.Collected().size(); ++i) {
            const std::wstring& p = list.Collected()[i];
            std::wstring description;
            LookUpFileTypeDescription(p.c_str(), description);
            append_with_zero(out, description);
            append_with_zero(out, p);
        }
    }
    if (flags & 2) {
        append_with_zero(out, L"All Files");
        append_with_zero(out, L"*.*");
    }
    if (flags & 4) {
        out.push_back(L'\0');
    }
}

void BuildFileFilterString(const CQB_FileTypeFilterList& list, CQB_WString& out, unsigned flags) {
    std::wstring text = out.ToStdWString();
    BuildFileFilterString(list, text, flags);
    // The zeros inside the text go along: the array is written unit by unit.
    out.Set(L"");
    out.AppendChars(text.data(), static_cast<std::uint32_t>(text.size()));
}

void CQB_FileExtensionList::Add(const wchar_t* text, std::size_t length) {
    if (text) {
        extensions_.emplace_back(text, wcsnlen(text, length));
    }
}

void CQB_FileExtensionList::SetFromPath(const CQB_FilePath& path) {
    Clear();
    const std::wstring ext = path.GetExtension();
    if (!ext.empty()) {
        extensions_.push_back(ext);
    }
}
