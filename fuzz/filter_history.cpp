// The filter-history file as it may be found on disk: arbitrary bytes at
// Documents/FilterHistory/orvaline.dat. Loading gives the final entry at least and keeps the
// list's rules; a pick and a save afterwards work on whatever was read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/library/FilterHistoryManager.h"
#include "app/service/FilterDataEntity.h"
#include "app/utility/FilePath.h"
#include "sys/Files.h"
#include "sys/Json.h"
#include "sys/Paths.h"
#include "sys/Settings.h"

namespace {

// The rules a list must keep after loading and after changes: one to six items, the last with
// index 5 and the title "全部", the others numbered from 0 and holding a filter dictionary. A list
// of three therefore has the indexes 0, 1 and 5. abort() is what reports a breach to the fuzzer.
void check(const orv::FilterHistoryManager& history) {
    const auto& items = history.filterHistoryArray();
    if (items.empty() || items.size() > 6) std::abort();
    for (std::size_t i = 0; i + 1 < items.size(); ++i)
        if (items[i]->index() != int(i) || !items[i]->GetFilterDict()) std::abort();
    if (items.back()->index() != 5 || items.back()->strTitle() != "全部") std::abort();
}

// A small set of definitions that includes a key found only in a region mapping, and the
// "football" key picked further down.
std::shared_ptr<orv::FilterDataEntity> definitions() {
    auto d = std::make_shared<orv::FilterDataEntity>();
    d->loadFromDic(sys::Json::parse(R"({"sort": ["order", "cate", "region"], "content": {
        "order": {"default_key": "pl", "list": [{"key": "pl", "title": "最多播放"}, {"key": "rt", "title": "最新发布"}]},
        "cate": {"default_key": "total", "list": [{"key": "total", "title": "全部"}, {"key": "football", "title": "足球"}],
                 "mapping": {"overseas": [{"key": "tennis", "title": "网球"}]}},
        "region": {"default_key": "all", "list": [{"key": "all", "title": "不限"}, {"key": "overseas", "title": "海外"}]}}})"));
    d->setFilterType(std::string("orvaline"));
    return d;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Runs once per process. The data directory is set and the paths reloaded before the history
    // path is asked for, so that it is built from the temporary folder.
    static const std::string file = [] {
        char folder[] = "/tmp/orvaline-fuzz-history-XXXXXX";
        if (!::mkdtemp(folder)) std::abort();
        sys::Settings::shared().set("data-dir", folder);
        sys::Paths::reload();
        return *orv::FilePath::defaultPath().getFilterHistoryPath("orvaline");
    }();
    // Each input overwrites the file, so what the previous run saved is not read.
    sys::Files::writeAtomically(file, std::string(reinterpret_cast<const char*>(data), size), sys::Files::Durability::Cache);

    orv::FilterHistoryManager history;
    history.setFilterType(std::string("orvaline"));
    history.LoadFilterHistory();
    check(history);
    history.setLastItemFilterByEntity(definitions());   // a fresh copy: picks may change it
    // The results are dropped; the calls exercise each loaded entry, and the check after them
    // shows whether the list still keeps its rules.
    for (int i = 0; i < int(history.filterHistoryArray().size()); ++i) (void)history.GetFilterDictByIndex(i);
    check(history);

    auto item = std::make_shared<orv::FilterHistoryItem>();
    item->setStrTitle(std::string("足球"));
    item->AddFilterHistoryItemDataByGroupKey("cate", "football");
    history.UpdateFilterHistoryByItem(item);
    history.SaveFilterHistory();
    check(history);

    // A second manager starts without the first one's state, so the comparison of titles and their
    // order tests what was really saved.
    orv::FilterHistoryManager reread;
    reread.setFilterType(std::string("orvaline"));
    reread.LoadFilterHistory();
    check(reread);
    if (reread.GetFilterTitleArray() != history.GetFilterTitleArray()) std::abort();
    return 0;
}
