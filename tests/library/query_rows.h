// The rows a query of a library database answers, for comparing them in one assertion.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace tarnix::test {

// Each row's columns joined by '|'; a NULL column is empty.
inline std::vector<std::string> query_rows(sqlite3* db, const char* sql) {
    std::vector<std::string> rows;
    sqlite3_exec(
        db, sql,
        [](void* out, int count, char** values, char**) {
            std::string row;
            for (int i = 0; i < count; ++i) {
                row += (i > 0 ? "|" : "") + std::string(values[i] != nullptr ? values[i] : "");
            }
            static_cast<std::vector<std::string>*>(out)->push_back(row);
            return 0;
        },
        &rows, nullptr);
    return rows;
}

}  // namespace tarnix::test
