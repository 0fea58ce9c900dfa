#pragma once
#include <optional>

namespace orv {

class QORRefreshTableHeaderView;

// What a pull-to-refresh strip asks of its owner. Only the first is required; a delegate that
// does not answer the loading question counts as not loading.
class QORRefreshTableHeaderDelegate {
public:
    virtual ~QORRefreshTableHeaderDelegate() = default;
    virtual void qorRefreshTableHeaderDidTriggerRefresh(QORRefreshTableHeaderView& view) = 0;
    virtual bool qorRefreshTableHeaderDataSourceIsLoading(QORRefreshTableHeaderView& view) {
        (void)view;
        return false;
    }
    // Seconds since 1970; none when the delegate keeps no date.
    virtual std::optional<double> qorRefreshTableHeaderDataSourceLastUpdated(QORRefreshTableHeaderView& view) {
        (void)view;
        return std::nullopt;
    }
};

}  // namespace orv
