/*
 * Holds the list condition, the page counter and the videos received so far, sends the definitions
 * and list requests and folds their answers back into that state. A change of media type asks only
 * for the filter definitions; taking them up resets the order and the filters but sends no list
 * request, so whoever receives the result has to ask for page 1. A list request carries the whole
 * condition map with the current page in it. The page counter moves before the answer is known,
 * and RequestFinish moves it back on failure.
 */
#include "app/library/ChannelListDistribute.h"

#include "app/library/FilterHistoryManager.h"
#include "app/network/BaseRequestEntity.h"
#include "app/network/RequestEntity.h"
#include "app/service/FilterDataEntity.h"
#include "app/service/ListPageSportTypeEntity.h"
#include "app/service/ListPageTVTypeEntity.h"
#include "app/service/TivoraDataCenter.h"
#include "app/utility/MediaTypeShowEntity.h"
#include "app/utility/Utility.h"

namespace orv {

// These two entries go out with the list requests until something merged into the map replaces
// them.
ChannelListDistribute::ChannelListDistribute()
    : dicFilerCondition_(std::make_shared<FilterDict>(FilterDict{{"order", "pl"}, {"pagesize", "20"}})) {
    FilterHistoryManager::sharedInstance()->setShouldDisplayLastFilterHistory(false);
}

// An index without an entry gives an empty string, which is then sent as videotype and compared
// with the filterType of incoming definitions.
std::string ChannelListDistribute::mediaKey(int mediaType) {
    auto entry = Utility::getMediaShowEntityByIndex(mediaType);
    return entry ? entry->mediaType() : std::string();
}

// Drops the collected videos at once, while the page counter and the remaining filters stay until
// the definitions answer resets them.
void ChannelListDistribute::changeConditonWithMediaType(int mediaType) {
    mediaListArray_.clear();
    conditionPrepare(mediaType);
    getFiltergroupArrayFromNetwork(2);
}

// Writes into the shared map in place, so another holder of it sees the new videotype immediately.
void ChannelListDistribute::conditionPrepare(int mediaType) {
    mediaTypeIndex_ = mediaType;
    (*dicFilerCondition_)["videotype"] = mediaKey(mediaTypeIndex_);
}

void ChannelListDistribute::getFiltergroupArrayFromNetwork(int sourceType) {
    auto request = createBaseRequestWithRequestType(TivoraDataCenter::kFilterTags, sourceType, weak_from_this());
    (*request->requestParams())["videotype"] = mediaKey(mediaTypeIndex_);
    if (sourceType == 2) setLatestRequestEntity(request);
    askInfoWithRequestEntity(request);
}

void ChannelListDistribute::getListPageTVTypeData(int sourceType, bool isNeedCache) {
    auto request = createBaseRequestWithRequestType(TivoraDataCenter::kVideoListPage, sourceType, weak_from_this());
    request->setIsNeedCache(isNeedCache);
    (*dicFilerCondition_)["page"] = std::to_string(currentPage_);
    // Copied entry by entry into the request's own parameters, so later changes to the condition
    // do not reach a request already built.
    for (const auto& [key, value] : *dicFilerCondition_) (*request->requestParams())[key] = value;
    // Raised before the request is handed over, so that an answer which clears the flag cannot
    // come first and leave it standing.
    if (sourceType == 2) isloading_ = true;
    // An older list request still in flight is cancelled in here; its result (state 2) arrives
    // before this returns.
    askInfoWithRequestEntity(request);
}

// The collected videos are kept here; they are replaced when the answer for page 1 arrives.
void ChannelListDistribute::getFirstPageData() {
    currentPage_ = 1;
    (*dicFilerCondition_)["page"] = "1";
    getListPageTVTypeData(2, false);
}

void ChannelListDistribute::getNextPageData() {
    // With pagenum "3" and the counter at 3 nothing is sent and the loading flag stays down; at 2
    // the counter steps to 3 and the request goes out. Without a page summary it always asks.
    if (listPageEntity_ && currentPage_ == EntityBase::leadingInteger(listPageEntity_->pagenum().value_or(""))) return;
    ++currentPage_;
    (*dicFilerCondition_)["page"] = std::to_string(currentPage_);
    getListPageTVTypeData(2, false);
}

void ChannelListDistribute::filterWithMediaType(int mediaType) {
    conditionPrepare(mediaType);
    currentPage_ = 1;
    getListPageTVTypeData(2, false);
}

void ChannelListDistribute::setFilterDict(const FilterDict& condition) {
    // Merges rather than replaces: a key absent from the given condition keeps its earlier value.
    for (const auto& [key, value] : condition) (*dicFilerCondition_)[key] = value;
}

void ChannelListDistribute::getChannelListWithFilterDict(const FilterDict& condition, int mediaType) {
    setFilterDict(condition);
    filterWithMediaType(mediaType);
}

void ChannelListDistribute::changeConditonWithOrder(int orderIndex, bool loadDefaultFilterKey) {
    currentOrderIndex_ = orderIndex;
    if (orderTypDictionay_) {
        auto it = orderTypDictionay_->find(orderIndex);
        if (it != orderTypDictionay_->end() && it->second->key()) {
            const std::string& order = *it->second->key();
            // The order's default filters go in first and the order itself after them, so an
            // "order" entry among the defaults cannot win.
            if (loadDefaultFilterKey && filterDataEntity_) setFilterDict(filterDataEntity_->getDefaultFilterDictByOrder(order));
            (*dicFilerCondition_)["order"] = order;
        }
    }
    // Reached for an unknown index too: the condition then stays as it was and page 1 is asked for
    // again.
    currentPage_ = 1;
    getListPageTVTypeData(2, false);
}

void ChannelListDistribute::LoadHistoryFilterList(const std::string& key) {
    auto& history = *FilterHistoryManager::sharedInstance();
    history.setFilterType(key);
    history.LoadFilterHistory();
    historyStrArray_ = history.GetFilterTitleArray();
}

void ChannelListDistribute::loadTitleArray() {
    historyStrArray_ = FilterHistoryManager::sharedInstance()->GetFilterTitleArray();
}

// Before the first page summary there may be more, so the answer is true. With pagenum "3", pages
// 1 and 2 give true and page 3 gives false.
bool ChannelListDistribute::isMoreData() const {
    if (!listPageEntity_) return true;
    return currentPage_ < EntityBase::leadingInteger(listPageEntity_->pagenum().value_or(""));
}

// Needs filterDataEntity_ to be set. Both order tables become present but empty first, so
// definitions without an "order" group still count as received.
void ChannelListDistribute::updateAllData() {
    currentOrderIndex_ = 0;
    orderTypDictionay_ = OrderTable();
    orderStrArray_ = std::vector<std::string>();
    for (const auto& group : filterDataEntity_->contentArray()) {
        if (group->key() != "order") continue;
        const auto& items = group->list();
        for (size_t n = 0; n < items.size(); ++n) {
            (*orderTypDictionay_)[int(n)] = items[n];
            // A missing title is stored as empty text, which keeps the titles at the same
            // positions as the keys in the table.
            orderStrArray_->push_back(items[n]->title().value_or(""));
            // An item without a key cannot become the default; with no match the index stays 0.
            if (items[n]->key() && items[n]->key() == group->defaultKey()) currentOrderIndex_ = int(n);
        }
    }
    FilterHistoryManager::sharedInstance()->setLastItemFilterByEntity(filterDataEntity_);
}

void ChannelListDistribute::requestSuccessOperation(const std::shared_ptr<RequestEntity>& result) {
    switch (result->RRequestType()) {
    case TivoraDataCenter::kFilterTags: {
        auto definitions = std::dynamic_pointer_cast<FilterDataEntity>(result->RReturnObj());
        // An answer for a media type that is no longer the current one is dropped, leaving the
        // present tables and condition untouched.
        if (!definitions || definitions->filterType() != mediaKey(mediaTypeIndex_)) return;
        filterDataEntity_ = definitions;
        updateAllData();
        currentPage_ = 1;
        if (auto first = orderTypDictionay_->find(0); first != orderTypDictionay_->end() && first->second->key())
            (*dicFilerCondition_)["order"] = *first->second->key();
        // Merged after the first item's key was written, so an "order" among the defaults wins and
        // the first item is only the fallback.
        setFilterDict(definitions->getDefaultFilterDict());
        return;
    }
    case TivoraDataCenter::kVideoListPage: {
        // Cleared before the record is checked, so an answer without a usable record still ends
        // the loading state.
        if (result->RRequestDesc() == RequestEntity::kFromNet) isloading_ = false;
        auto page = std::dynamic_pointer_cast<ListPageSportTypeEntity>(result->RReturnObj());
        if (!page) return;
        // The page comes from the answer, not from the counter, and may be text or a number. If it
        // is missing, p stays 0 and the videos are left alone.
        int p = 0;
        if (const auto& fields = page->externFieldDict(); fields && fields->is_object()) {
            auto it = fields->find("page");
            if (it != fields->end()) {
                if (it->is_string()) p = EntityBase::leadingInteger(it->get<std::string>());
                else if (it->is_number()) p = EntityBase::leadingInteger(EntityBase::decimalText(*it));
            }
        }
        // Page 1 replaces the videos and later pages append: 20 videos followed by a page 2 with
        // 20 more make 40.
        if (p == 1) mediaListArray_ = page->lists();
        else if (p > 1) mediaListArray_.insert(mediaListArray_.end(), page->lists().begin(), page->lists().end());
        auto summary = std::make_shared<ListPageTVTypeEntity>();
        summary->setNum(page->num());
        summary->setPagenum(page->pagenum());
        listPageEntity_ = std::move(summary);
        return;
    }
    default:
        return;
    }
}

void ChannelListDistribute::RequestFinish(std::shared_ptr<RequestEntity> result) {
    if (!result) return;
    // A cancellation arrives inside the newer list request, which has set the page and the
    // loading flag for itself already: only a failure steps back.
    if (result->RRequestType() == TivoraDataCenter::kVideoListPage && result->RRequestState() == RequestEntity::kStateFailure) {
        // A failed step from page 2 to 3 returns to 2. A failed page 1 leaves 0, from which the
        // next step leads to page 1.
        if (currentPage_ >= 1) --currentPage_;
        if (result->RRequestDesc() == RequestEntity::kFromNet) isloading_ = false;
    }
    sendInfoToUI(result);
}

}  // namespace orv
