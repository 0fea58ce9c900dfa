// Writes the filter-history seed file the library copies on its first opening: the entries of a
// JSON list (index, strTitle, filterDict) archived the way the application stores its history.
//
//   historyseed IN.json OUT.dat
#include <cstdio>
#include <string>

#include "app/library/FilterHistoryItem.h"
#include "sys/Files.h"
#include "sys/Json.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: historyseed IN.json OUT.dat\n");
        return 2;
    }
    auto text = sys::Files::read(argv[1]);
    auto entries = text ? sys::parseJson(*text) : std::nullopt;
    if (!entries || !entries->is_array()) {
        std::fprintf(stderr, "historyseed: %s is not a JSON list\n", argv[1]);
        return 1;
    }
    orv::RecordList list;
    for (const auto& entry : *entries) {
        auto item = std::make_shared<orv::FilterHistoryItem>();
        item->setIndex(entry.value("index", -1));
        item->setStrTitle(entry.value("strTitle", std::string()));
        const sys::Json condition = entry.value("filterDict", sys::Json::object());
        for (const auto& [group, value] : condition.items())
            if (value.is_string()) item->AddFilterHistoryItemDataByGroupKey(group, value.get<std::string>());
        list.push_back(std::move(item));
    }
    auto bytes = orv::EntityBase::archive(list);
    if (!bytes || !sys::Files::writeAtomically(argv[2], *bytes, sys::Files::Durability::Cache)) {
        std::fprintf(stderr, "historyseed: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
