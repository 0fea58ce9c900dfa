#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/library/SharedFilterDict.h"
#include "app/network/DistributeBase.h"

namespace orv {

class FilterDataEntity;
class FilterItemEntity;
class ListPageSportTypeMediaEntity;
class ListPageTVTypeEntity;

// The video library's request owner: the list condition, the paging, the order tables built
// from the filter definitions (request type 8) and the videos of the pages received (type 9).
// The library screen reads its fields directly. Main thread only; made with std::make_shared.
class ChannelListDistribute : public DistributeBase {
public:
    using Videos = std::vector<std::shared_ptr<ListPageSportTypeMediaEntity>>;
    using OrderTable = std::map<int, std::shared_ptr<FilterItemEntity>>;

    ChannelListDistribute();

    void changeConditonWithMediaType(int mediaType);
    void conditionPrepare(int mediaType);
    void getFiltergroupArrayFromNetwork(int sourceType);
    void getListPageTVTypeData(int sourceType, bool isNeedCache);
    void getFirstPageData();
    void getNextPageData();
    void filterWithMediaType(int mediaType);
    void setFilterDict(const FilterDict& condition);
    void getChannelListWithFilterDict(const FilterDict& condition, int mediaType);
    void changeConditonWithOrder(int orderIndex, bool loadDefaultFilterKey);
    void LoadHistoryFilterList(const std::string& mediaKey);
    void loadTitleArray();

    int currentPage() const { return currentPage_; }
    void setCurrentPage(int page) { currentPage_ = page; }
    bool isLoadingState() const { return isloading_; }
    bool isMoreData() const;

    void RequestFinish(std::shared_ptr<RequestEntity> result) override;
    void requestSuccessOperation(const std::shared_ptr<RequestEntity>& result) override;

    // The list condition: every entry is a query parameter of each list request. Shared: the
    // current filter condition may hold this very map.
    const SharedFilterDict& dicFilerCondition() const { return dicFilerCondition_; }
    const Videos& mediaListArray() const { return mediaListArray_; }
    const std::vector<std::string>& historyStrArray() const { return historyStrArray_; }
    int currentOrderIndex() const { return currentOrderIndex_; }
    void setCurrentOrderIndex(int index) { currentOrderIndex_ = index; }
    int mediaTypeIndex() const { return mediaTypeIndex_; }
    const std::shared_ptr<ListPageTVTypeEntity>& listPageEntity() const { return listPageEntity_; }
    const std::shared_ptr<FilterDataEntity>& filterDataEntity() const { return filterDataEntity_; }
    // None until the first accepted filter answer.
    const std::optional<OrderTable>& orderTypDictionay() const { return orderTypDictionay_; }
    const std::optional<std::vector<std::string>>& orderStrArray() const { return orderStrArray_; }

    // The media key of the library's one media type ("orvaline").
    static std::string mediaKey(int mediaType = 0);

private:
    void updateAllData();

    int currentPage_ = 1;
    SharedFilterDict dicFilerCondition_;
    Videos mediaListArray_;
    std::vector<std::string> historyStrArray_;
    int currentOrderIndex_ = 0;
    int mediaTypeIndex_ = 0;
    bool isloading_ = false;
    std::shared_ptr<ListPageTVTypeEntity> listPageEntity_;
    std::shared_ptr<FilterDataEntity> filterDataEntity_;
    std::optional<OrderTable> orderTypDictionay_;
    std::optional<std::vector<std::string>> orderStrArray_;
};

}  // namespace orv
