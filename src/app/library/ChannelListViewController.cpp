/*
 * Shows the video library as a paged table under a bar with two drop-downs, opens the filter panel
 * and plays a tapped video. Appearing asks distribute_ for the filter definitions; their answer,
 * whether success or failure, leads to a request for page 1, and list answers refill the rows in
 * ReloadDataWithType. A choice of order, history entry or filter changes the condition in
 * distribute_ and asks for page 1 again. currentType_ tells which drop-down is open (0 none, 1
 * order, 2 history); it has to be set before loadTopButton and loadSubTableView, which only read
 * it.
 */
#include "app/library/ChannelListViewController.h"

#include <algorithm>

#include "app/library/ChannelListDistribute.h"
#include "app/library/FilterCondition.h"
#include "app/library/FilterHistoryItem.h"
#include "app/library/FilterHistoryManager.h"
#include "app/library/FilterTitles.h"
#include "app/library/NewFilterViewController.h"
#include "app/library/TivoraMediaUrl.h"
#include "app/library/UISubTableViewOfChannelList.h"
#include "app/library/VideoPlayerViewController.h"
#include "app/library/VideoSearchResultCell.h"
#include "app/library/VideoSearchResultItemEntity.h"
#include "app/network/DisToUIDelegateEntity.h"
#include "app/service/FilterDataEntity.h"
#include "app/service/FilterItemEntity.h"
#include "app/service/ListPageSportTypeMediaEntity.h"
#include "app/service/ListPageTVTypeEntity.h"
#include "app/service/TivoraDataCenter.h"
#include "app/shell/TivoraNavgationController.h"
#include "app/utility/FilePath.h"
#include "app/utility/MediaTypeShowEntity.h"
#include "app/utility/TivPrompt.h"
#include "app/utility/Utility.h"
#include "gfx/Canvas.h"
#include "gfx/Surface.h"
#include "gfx/TextLayout.h"
#include "sys/Files.h"
#include "sys/Http.h"
#include "sys/Json.h"
#include "sys/Resources.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/Screen.h"

namespace orv {

namespace {
const char* const kNoNetwork = "网络不可用，请检查后重试";
const gfx::Color kGreyText = gfx::Color::white(0.6);

gfx::Size screenSize() { return ui::Screen::mainScreen().bounds().size; }
}  // namespace

ChannelListViewController::ChannelListViewController() : distribute_(std::make_shared<ChannelListDistribute>()) {}

// The shared condition outlives this screen and may hold its map; resetting it keeps a closed
// screen's filters from passing as the current ones.
ChannelListViewController::~ChannelListViewController() { FilterCondition::shareInstance().setFilterDic(nullptr); }

// Remembers the title as the library's own name, to which the bar returns when new definitions
// reset the filters.
void ChannelListViewController::setTitle(std::string title) {
    menuTitle_ = title;
    ui::ViewController::setTitle(std::move(title));
}

unsigned ChannelListViewController::supportedInterfaceOrientations() const { return ui::InterfaceOrientationMaskPortrait; }

ui::InterfaceOrientation ChannelListViewController::preferredInterfaceOrientationForPresentation() const {
    return ui::InterfaceOrientation::Portrait;
}

// ---- construction and showing

void ChannelListViewController::viewDidLoad() {
    BaseTableViewController::viewDidLoad();
    distribute_->setReloadDelegate(weakAs<UIReloadDataDelegate>());
    // Only a fallback: a title given through setTitle before the view loaded has filled menuTitle_
    // already.
    if (!menuTitle_) menuTitle_ = title();
    const double w = screenSize().width, h = screenSize().height;

    customNavBar();
    // The button handlers hold the screen weakly. A strong pointer would let a button in the
    // screen's own interface keep the screen alive.
    std::weak_ptr<ChannelListViewController> weak = weakAs<ChannelListViewController>();
    addNavgationItemLeftButton([weak] {
        if (auto self = weak.lock()) self->leftButtonClickHandler();
    });
    view()->setBackgroundColor(gfx::Color{0, 0, 1, 1});
    mediaType_ = 0;
    addNavigationItemRightButtonTitle("分类", [weak] {
        if (auto self = weak.lock()) self->rightBarButtonPressed();
    });
    distribute_->LoadHistoryFilterList(ChannelListDistribute::mediaKey(mediaType_));
    WriteFilterCacheData();
    // While this is true, picking an order also merges that order's default filters. A finished
    // filter or a history choice turns it off, so that a later change of order keeps the chosen
    // filters.
    isUseDefaultFilter_ = true;

    listTable_ = std::make_shared<ui::TableView>(gfx::Rect{0, kTopBarHeight, w, h - 20 - kTopBarHeight - 44});
    listTable_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    listTable_->setDelegate(weakAs<ui::TableViewDelegate>());
    listTable_->setDataSource(weakAs<ui::TableViewDataSource>());
    listTable_->setTag(kListTableTag);
    listTable_->setScrollsToTop(true);
    listTable_->setBackgroundColor(gfx::Color::rgb(36, 36, 36));
    view()->addSubview(listTable_);
    addTopRefreshView(listTable_);
    // The order of these calls sets the stacking: the drop-down panels are added after the list
    // and so cover it, and the top bar is added after the panels and stays above them.
    initTypeTable();
    initTopView();
    addBottomRefreshView(listTable_);
    listTable_->setTableHeaderView(std::make_shared<ui::View>(gfx::Rect{0, 0, 320, 0}));
    if (auto* navigation = navigationController())
        TivoraNavgationController::setNavigationBarLineImage(navigation->navigationBar(), "channelList_CellSeparatorLine");
}

// Runs on each return to the screen as well, for instance after the player. The old rows stay
// visible until a list answer replaces them, and the loading sign stays until a list answer, good
// or failed, hides it.
void ChannelListViewController::viewWillAppear(bool animated) {
    BaseTableViewController::viewWillAppear(animated);
    loadingHUD()->show(true);
    distribute_->changeConditonWithMediaType(mediaType_);
}

void ChannelListViewController::askForFirstPage() {
    // The counter may stand anywhere after paging or a failed page 1; every definitions answer
    // leads to page 1.
    distribute_->setCurrentPage(1);
    // This is the one list request that allows the cache; paging, filtering and changing the order
    // pass false.
    distribute_->getListPageTVTypeData(2, true);
}

// State 0 is a success and state 1 a failure. Any other state, such as the 2 of a cancelled list
// request, changes nothing here, so the loading sign keeps standing for the newer request.
void ChannelListViewController::ReloadDataWithType(std::shared_ptr<DisToUIDelegateEntity> reload) {
    if (!reload) return;
    const int type = reload->dataType(), state = reload->returnType();
    if (state == 0 && type == TivoraDataCenter::kFilterTags) {
        // The tables are missing until a definitions answer has been accepted; until then the
        // order panel and its button are left as they are.
        if (distribute_->orderTypDictionay()) {
            subTable_order_->showListArray() = distribute_->orderStrArray().value_or(std::vector<std::string>{});
            subTable_order_->setOrderTypeIndex(distribute_->currentOrderIndex());
            subTable_order_->setTableFrame();
            loadTopButton();
        }
        // A definitions record the owner took up has reset the order and filters to their
        // defaults: the title, the history's preselection and the current condition follow.
        if (distribute_->filterDataEntity() && distribute_->filterDataEntity() != lastDefinitions_) {
            // Records are compared by pointer, so an answer that brought no new record does not
            // undo the title and condition the user has chosen.
            lastDefinitions_ = distribute_->filterDataEntity();
            if (menuTitle_) loadNavigationBarTitleButton(*menuTitle_);
            FilterHistoryManager::sharedInstance()->setShouldDisplayLastFilterHistory(false);
            FilterCondition::shareInstance().setFilterDic(distribute_->dicFilerCondition());
        }
        // Asked for even when the answer was not taken up, since the list would otherwise never be
        // requested after this appearance.
        askForFirstPage();
    } else if (state == 0 && type == TivoraDataCenter::kVideoListPage) {
        // Taken over before reloadData, because the row count and the cells are read from this
        // member and not from distribute_.
        mediaListArray_ = distribute_->mediaListArray();
        listTable_->reloadData();
        // Set by a new filter, order or history choice and used up by the next list answer, so
        // ordinary paging keeps the reader's place.
        if (isScrollToTop_) {
            listTable_->setContentOffset({0, 0});
            isScrollToTop_ = false;
        } else {
            // A page 1 that replaces many rows (after the player, say) would leave the table
            // scrolled past its end, showing nothing: keep the offset within the new content.
            listTable_->layoutIfNeeded();
            // With content 1000 high in a table 400 high, end is 600 and an offset of 900 is
            // pulled back to 600. Content shorter than the table gives 0 instead of a negative
            // offset.
            double end = std::max(0.0, listTable_->contentSize().height - listTable_->bounds().height());
            if (listTable_->contentOffset().y > end) listTable_->setContentOffset({0, end});
        }
        loadingHUD()->hide(true);
        // Only a network answer ends the pull-to-refresh and footer loading; one from another
        // source fills the rows and leaves those views alone.
        if (reload->dataSourceType() == DisToUIDelegateEntity::kSourceNetwork) {
            doneLoadingTableViewData(*listTable_);
            FilterCondition::shareInstance().setFilterDic(distribute_->dicFilerCondition());
        }
    } else if (state == 1 && type == TivoraDataCenter::kFilterTags) {
        // The list does not depend on the definitions: page 1 is requested with the condition as
        // it stands, and the user is told of the failure besides.
        askForFirstPage();
        TivPrompt::sharedInstance()->showPromptWithType(0, Utility::getNetWorkRequestErrorMessageWithCode(reload->errorCode()));
        subTable_order_->setOrderTypeIndex(distribute_->currentOrderIndex());
        subTable_order_->setTableFrame();
    } else if (state == 1 && type == TivoraDataCenter::kVideoListPage) {
        // The rows already shown are kept; only the loading signs end.
        loadingHUD()->hide(true);
        doneLoadingTableViewData(*listTable_);
    }
}

// ---- the list

int ChannelListViewController::tableViewNumberOfRowsInSection(ui::TableView&, int) { return int(mediaListArray_.size()); }

double ChannelListViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) { return kRowHeight; }

std::shared_ptr<ui::TableViewCell> ChannelListViewController::tableViewCellForRowAtIndexPath(ui::TableView& tableView,
                                                                                             const ui::IndexPath& indexPath) {
    auto cell = std::dynamic_pointer_cast<VideoSearchResultCell>(
        tableView.dequeueReusableCellWithIdentifier(VideoSearchResultCell::kReuseIdentifier));
    if (!cell) {
        cell = VideoSearchResultCell::initWithStyle(ui::TableViewCellStyle::Default, VideoSearchResultCell::kReuseIdentifier);
        // Set once when the cell is made; a reused cell still has it.
        cell->setClickDelegate(weakAs<VideoSearchResultCellDelegate>());
    }
    // A row beyond the current videos returns the cell unfilled instead of reading past the array.
    if (indexPath.row >= 0 && indexPath.row < int(mediaListArray_.size())) {
        const auto& v = mediaListArray_[size_t(indexPath.row)];
        // The cell works with a search result item, so the video is translated field by field. Its
        // vinf travels as playnum, and onClickCell translates it back; a field added here is
        // needed there too if playback is to see it.
        auto item = std::make_shared<VideoSearchResultItemEntity>();
        item->setMid(v->mid());
        item->setPic(v->pic());
        item->setName(v->name());
        item->setTimelength(v->timelength());
        item->setPurl(v->purl());
        item->setMpurl(v->mpurl());
        item->setMpurls(v->mpurls());
        item->setPlaynum(v->vinf());
        cell->setCellBySearchResultItem(item, v->name().value_or(""), mediaType_);
    }
    return cell;
}

// Puts a bundled history file in place for a first start. An existing file is never replaced, so
// the user's own history survives; a missing path or seed simply leaves no file.
void ChannelListViewController::WriteFilterCacheData() {
    const std::string key = ChannelListDistribute::mediaKey(mediaType_);
    auto target = FilePath::defaultPath().getFilterHistoryPath(key);
    if (!target || sys::Files::exists(*target)) return;
    if (auto seed = sys::Resources::path(key + ".dat"); seed && sys::Files::exists(*seed)) sys::Files::copy(*seed, *target);
}

// ---- the filter panel

void ChannelListViewController::rightBarButtonPressed() {
    // With a drop-down open, the press only closes it; the filter panel needs a second press.
    if (currentType_ != 0) {
        currentType_ = 0;
        loadTopButton();
        loadSubTableView();
        return;
    }
    // With the panel already showing, the same button confirms it: the filter is applied and the
    // panel hidden.
    if (view()->viewWithTag(kFilterViewTag) && filterController_) {
        filterController_->doFilterAndHideFilterView();
        return;
    }
    if (Utility::getNetWorkStatus() != 0) {
        const auto& definitions = distribute_->filterDataEntity();
        // The panel takes its default filters from the definitions, so without them the press does
        // nothing and shows no prompt.
        if (!definitions || definitions->contentArray().empty()) return;
        const std::string key = ChannelListDistribute::mediaKey(mediaType_);
        // Must come before the next call, because it creates the controller that call uses.
        initFilterView(key);
        filterController_->requestFilerWithType(key);
        return;
    }
    TivPrompt::sharedInstance()->showPromptWithType(0, kNoNetwork);
}

// Builds a new controller for each opening and hands it the present order with that order's
// default filters. The order is left out when the table has no entry at the current index.
void ChannelListViewController::initFilterView(const std::string& mediaKey) {
    std::shared_ptr<FilterItemEntity> order;
    if (const auto& table = distribute_->orderTypDictionay()) {
        if (auto it = table->find(distribute_->currentOrderIndex()); it != table->end()) order = it->second;
    }
    filterController_ = std::make_shared<NewFilterViewController>();
    filterController_->setFilterType(mediaKey);
    std::optional<std::string> orderKey = order ? order->key() : std::nullopt;
    if (const auto& definitions = distribute_->filterDataEntity())
        filterController_->setDefaultFilterDic(definitions->getDefaultFilterDictByOrder(orderKey));
    auto panel = filterController_->view();
    panel->setFrame({0, 0, view()->frame().width(), view()->frame().height()});
    // rightBarButtonPressed looks for this tag to tell whether the panel is open.
    panel->setTag(kFilterViewTag);
    filterController_->setDelegate(weakAs<FilterDelegate>());
    if (orderKey) filterController_->setFilterOrder(orderKey);
    view()->addSubview(panel);
}

// A null condition sends no request, though the next list answer will still scroll to the top.
void ChannelListViewController::filterChanged(const SharedFilterDict& condition) {
    isScrollToTop_ = true;
    if (condition) distribute_->getChannelListWithFilterDict(*condition, mediaType_);
}

// Updates the bar after filtering. A missing title, or one equal to the current order's title,
// means no filter beyond the order was named, so the media title is shown instead. Offline, the
// title and isUseDefaultFilter_ stay unchanged.
void ChannelListViewController::filterFinished(const std::optional<std::string>& title) {
    if (Utility::getNetWorkStatus() == 0) {
        TivPrompt::sharedInstance()->showPromptWithType(0, kNoNetwork);
        return;
    }
    auto order = chineseStringToOrder();
    if (!title || title == order) {
        if (auto media = Utility::getMediaShowEntityByIndex(mediaType_)) loadNavigationBarTitleButton(media->mediaTitle());
    } else {
        loadNavigationBarTitleButton(*title);
    }
    isUseDefaultFilter_ = false;
}

// Gives the key of the current order, the form used in requests; none before the first
// definitions, for an index outside the table or for an item without a key.
std::optional<std::string> ChannelListViewController::englishCodeToOrder() {
    const auto& table = distribute_->orderTypDictionay();
    if (!table) return std::nullopt;
    auto it = table->find(distribute_->currentOrderIndex());
    return it == table->end() ? std::nullopt : it->second->key();
}

// Gives the display title at the same position. The index is checked because it can be set
// independently of the titles.
std::optional<std::string> ChannelListViewController::chineseStringToOrder() {
    const auto& titles = distribute_->orderStrArray();
    int index = distribute_->currentOrderIndex();
    if (!titles || index < 0 || index >= int(titles->size())) return std::nullopt;
    return (*titles)[size_t(index)];
}

// ---- the top bar and the drop-downs

std::shared_ptr<ui::Image> ChannelListViewController::drawTopbgImage() {
    const double w = screenSize().width;
    gfx::Surface surface(gfx::Size{w, kTopBarHeight}, 1);
    if (!surface.isValid()) return nullptr;
    {
        // The inner block ends the canvas before the finished image is taken from the surface.
        gfx::Canvas canvas(surface);
        // Fills the gap between the two buttons: at a width of 320 the left one ends at 160, this
        // line covers 160 to 161 and the right one starts at 161.
        canvas.fillRect({w / 2, 0, 1, kTopBarHeight}, gfx::Color::rgb(14, 14, 14));
        if (auto line = ui::Image::named("channelList_BtnSeparatorLine"))
            canvas.drawImage(line->bitmap(), {0, 34, w, 1});
    }
    return std::make_shared<ui::Image>(surface.image());
}

void ChannelListViewController::initTopView() {
    const double w = screenSize().width;
    topView_ = std::make_shared<ui::View>(gfx::Rect{0, 0, w, kTopBarHeight});
    topView_->setBackgroundColor(gfx::Color::white());
    auto background = std::make_shared<ui::ImageView>(gfx::Rect{0, 0, w, kTopBarHeight});
    background->setImage(drawTopbgImage());
    topView_->addSubview(background);

    std::weak_ptr<ChannelListViewController> weak = weakAs<ChannelListViewController>();
    auto history = ui::Button::withType(ui::Button::Type::Custom);
    history->setTag(kHistoryButtonTag);
    history->setFrame({0, 0, w / 2, 34});
    history->setExclusiveTouch(true);
    history->setTitle(std::string("最近检索"), ui::StateNormal);
    if (auto* titleLabel = history->titleLabel()) titleLabel->setFont(gfx::Font::system(15));
    history->setTitleColor(kGreyText, ui::StateNormal);
    history->setImage(ui::Image::named("channelList_topLeftbutton"), ui::StateNormal);
    // Read as top, left, bottom, right, the insets leave a 13 by 13 icon: in a 160 by 34 button,
    // 160 - 40 - 107 across and 34 - 12 - 9 down.
    history->setImageEdgeInsets({12, 40, 9, w / 2 - 53});
    double t = gfx::TextLayout::measureLine("最近检索", gfx::Font::system(15)).width;
    // Leaves the title t + 14 of width starting at 50, right of the icon, whatever the screen
    // width is.
    history->setTitleEdgeInsets({10, 50, 8, w / 2 - 50 - (t + 14)});
    history->setBackgroundColor(gfx::Color::rgb(41, 41, 41));
    history->addTarget([weak](ui::Control&) { if (auto self = weak.lock()) self->topButtonLeftTouchUpInside(); },
                       ui::TouchUpInside);
    topView_->addSubview(history);

    auto order = ui::Button::withType(ui::Button::Type::Custom);
    order->setTag(kOrderButtonTag);
    order->setFrame({w / 2 + 1, 0, w / 2, 34});
    order->setTitleColor(kGreyText, ui::StateNormal);
    order->setImage(ui::Image::named("channelList_topRightbutton"), ui::StateNormal);
    // Leaves 15 by 15 for the arrow, whose left edge is at 109 in the button; loadTopButton places
    // the label to the left of it.
    order->setImageEdgeInsets({11, 109, 8, w / 2 - 124});
    order->setBackgroundColor(gfx::Color::rgb(41, 41, 41));
    order->addTarget([weak](ui::Control&) { if (auto self = weak.lock()) self->topButtonRightTouchUpInside(); },
                     ui::TouchUpInside);
    // A label of its own instead of the button's title, since loadTopButton positions it from the
    // measured text. It stays empty until the orders are known.
    auto label = std::make_shared<ui::Label>();
    label->setTag(kOrderLabelTag);
    label->setFont(gfx::Font::system(15));
    label->setTextColor(kGreyText);
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(gfx::TextAlignment::Left);
    order->addSubview(label);
    topView_->addSubview(order);

    // Lies just below the bar's own bounds, so making topView_ clip its subviews would hide it.
    auto shadow = std::make_shared<ui::ImageView>(gfx::Rect{0, kTopBarHeight, 320, 3});
    shadow->setImage(ui::Image::named("channellist_top_shadow"));
    topView_->addSubview(shadow);
    view()->addSubview(topView_);
}

// Both panels cover the same area as the list. The history panel gets its rows each time it opens,
// the order panel when definitions arrive.
void ChannelListViewController::initTypeTable() {
    const double w = screenSize().width, h = screenSize().height;
    const gfx::Rect frame{0, kTopBarHeight, w, h - 20 - 44 - kTopBarHeight};
    auto delegate = weakAs<ChannellistSubTableDelegate>();
    subTable_histrory_ = UISubTableViewOfChannelList::initWithFrame(frame, UISubTableViewOfChannelList::kTypeHistory);
    subTable_histrory_->setDelegate(delegate);
    subTable_histrory_->showListArray().clear();
    subTable_histrory_->setTableFrame();
    view()->addSubview(subTable_histrory_);
    subTable_order_ = UISubTableViewOfChannelList::initWithFrame(frame, UISubTableViewOfChannelList::kTypeOrder);
    subTable_order_->setDelegate(delegate);
    subTable_order_->setTableFrame();
    view()->addSubview(subTable_order_);
}

void ChannelListViewController::loadTopButton() {
    // The lock is recursive, so a call that leads back here on the same thread does not block
    // itself.
    std::lock_guard<std::recursive_mutex> lock(topButtonLock_);
    if (!topView_) return;
    auto* history = dynamic_cast<ui::Button*>(topView_->viewWithTag(kHistoryButtonTag));
    auto* order = dynamic_cast<ui::Button*>(topView_->viewWithTag(kOrderButtonTag));
    if (!history || !order) return;
    auto* label = dynamic_cast<ui::Label*>(order->viewWithTag(kOrderLabelTag));
    const auto& titles = distribute_->orderStrArray();
    const int index = distribute_->currentOrderIndex();
    // Without a valid order title the method ends here, before the label and before the selection
    // states.
    if (!titles || index < 0 || index >= int(titles->size())) return;
    const double w = screenSize().width;
    if (label) {
        label->setText((*titles)[size_t(index)]);
        gfx::Size size = gfx::TextLayout::measureLine(label->text(), label->font());
        // The text is right-aligned against the arrow, with a smaller gap for four characters. At
        // w 320, a four-character text 60 wide starts at 160 - 61 - 60 - 1 = 38 and ends at 98;
        // other text ends at 94.
        double gap = UISubTableViewOfChannelList::hasFourCharacters(label->text()) ? 1 : 5;
        label->setFrame({w / 2 - 61 - size.width - gap, 8, size.width, size.height});
    }
    switch (currentType_) {
    case 0:
        history->setSelected(false);
        order->setSelected(false);
        order->setImage(ui::Image::named("channelList_topRightbutton"), ui::StateNormal);
        break;
    case 2:
        history->setSelected(true);
        // Touches stay off until tableViewDidOperateSubTableView turns them on, so a second tap
        // cannot toggle the panel while it is opening. The order case does the same.
        history->setUserInteractionEnabled(false);
        order->setSelected(false);
        break;
    case 1:
        order->setSelected(true);
        order->setUserInteractionEnabled(false);
        order->setImage(ui::Image::named("channelList_topRightbutton_press"), ui::StateNormal);
        history->setSelected(false);
        break;
    default:
        break;
    }
}

// With either panel open, this closes it rather than switching from one to the other; only with
// none open does the history open. The right button follows the same rule with type 1.
void ChannelListViewController::topButtonLeftTouchUpInside() {
    currentType_ = currentType_ != 0 ? 0 : 2;
    loadTopButton();
    loadSubTableView();
}

void ChannelListViewController::topButtonRightTouchUpInside() {
    currentType_ = currentType_ == 0 ? 1 : 0;
    loadSubTableView();
    loadTopButton();
}

void ChannelListViewController::loadSubTableView() {
    switch (currentType_) {
    case 0:
        // Only a panel that is showing is told to close, so a hidden one starts no closing of its
        // own.
        if (!subTable_histrory_->hidden()) subTable_histrory_->closeSubTable();
        if (!subTable_order_->hidden()) subTable_order_->closeSubTable();
        break;
    case 1:
        subTable_order_->loadSubTableView();
        break;
    case 2:
        // The titles are fetched again at each opening, so entries saved since the last one
        // appear.
        distribute_->loadTitleArray();
        subTable_histrory_->showListArray() = distribute_->historyStrArray();
        subTable_histrory_->setTableFrame();
        subTable_histrory_->loadSubTableView();
        break;
    default:
        break;
    }
}

// Gives touches back after a panel has moved. currentType_ decides which: after closing (0) both
// buttons, after opening only the one that loadTopButton had switched off.
void ChannelListViewController::tableViewDidOperateSubTableView(int) {
    if (!topView_) return;
    auto* history = topView_->viewWithTag(kHistoryButtonTag);
    auto* order = topView_->viewWithTag(kOrderButtonTag);
    if (!history || !order) return;
    if (currentType_ == 0) {
        history->setUserInteractionEnabled(true);
        order->setUserInteractionEnabled(true);
    } else if (currentType_ == 2) {
        history->setUserInteractionEnabled(true);
    } else if (currentType_ == 1) {
        order->setUserInteractionEnabled(true);
    }
}

// Both buttons stay off while a panel closes; tableViewDidOperateSubTableView switches them on
// again once currentType_ is 0.
void ChannelListViewController::subTableViewCloseAnimationStart() {
    if (!topView_) return;
    for (int tag : {kHistoryButtonTag, kOrderButtonTag})
        if (auto* button = topView_->viewWithTag(tag)) button->setUserInteractionEnabled(false);
}

void ChannelListViewController::tableViewDidSelect(int row, UISubTableViewOfChannelList& panel) {
    auto& history = *FilterHistoryManager::sharedInstance();
    if (row == -1) {
        // a tap on the dim layer: closing is all
    } else if (&panel == subTable_order_.get()) {
        // These steps depend on their order: the owner takes the new order into its map, the map
        // becomes the current condition, and only then does saving read that condition and the
        // order index.
        distribute_->changeConditonWithOrder(row, isUseDefaultFilter_);
        FilterCondition::shareInstance().setFilterDic(distribute_->dicFilerCondition());
        saveOrderToFilterHistory();
        isScrollToTop_ = true;
    } else if (&panel == subTable_histrory_.get()) {
        isScrollToTop_ = true;
        // The count and the entry are read before the history is updated below, while row still
        // refers to the list the user tapped.
        const int entries = int(history.filterHistoryArray().size());
        SharedFilterDict d = history.GetFilterDictByIndex(row);
        if (d) {
            const bool online = Utility::getNetWorkStatus() != 0;
            // With 5 entries, rows 0 to 3 are recent choices and row 4 is the final entry.
            const bool recent = row < entries - 1;
            history.UpdateFilterHistoryWithOrder(englishCodeToOrder(), chineseStringToOrder(), row);
            // The history's map serves as the current condition only for now: the owner merges its
            // values into its own map, which takes this place again at the next network list
            // answer.
            FilterCondition::shareInstance().setFilterDic(d);
            distribute_->getChannelListWithFilterDict(*d, mediaType_);
            if (online) {
                // The final entry narrows nothing, so it takes the media title. Every definitions
                // answer gives it an order, so the label and check mark follow what it sorts by.
                if (recent) {
                    // Read at position 0 and not at row, because the update above has already run.
                    if (auto title = history.GetFilterTitleByIndex(0)) loadNavigationBarTitleButton(*title);
                } else if (auto media = Utility::getMediaShowEntityByIndex(mediaType_)) {
                    loadNavigationBarTitleButton(media->mediaTitle());
                }
                // Moves only the order index and the check mark; the label follows from
                // loadTopButton at the end.
                refreshOrderBtnWithDic(*d);
            }
            isUseDefaultFilter_ = false;
        } else {
            history.setShouldDisplayLastFilterHistory(false);
        }
    }
    // Reset before the panel closes, because the callback after closing reads it to decide which
    // buttons work again.
    currentType_ = 0;
    panel.closeSubTable();
    loadTopButton();
}

// Builds a history entry from the current condition and order, then saves it and shows its title.
// A choice that equals the defaults, or one without a title, is neither saved nor shown, and the
// bar keeps its text.
void ChannelListViewController::saveOrderToFilterHistory() {
    auto item = std::make_shared<FilterHistoryItem>();
    // Copies the values, so later changes to the live condition do not alter the saved entry.
    // Without a current condition the item keeps the map it was made with.
    if (const auto& current = FilterCondition::shareInstance().filterDic()) *item->GetFilterDict() = *current;
    if (auto order = englishCodeToOrder()) (*item->GetFilterDict())["order"] = *order;
    if (isAllValueAreAllOrDefault(*item)) return;
    std::string title = filterResultTitle(*item);
    if (title.empty()) return;
    item->setStrTitle(title);
    auto& history = *FilterHistoryManager::sharedInstance();
    history.UpdateFilterHistoryByItem(item);
    history.SaveFilterHistory();
    history.setShouldDisplayLastFilterHistory(true);
    loadNavigationBarTitleButton(title);
}

bool ChannelListViewController::isAllValueAreAllOrDefault(const FilterHistoryItem& item) {
    const auto& definitions = distribute_->filterDataEntity();
    // Without definitions nothing can be compared; answering true makes saveOrderToFilterHistory
    // leave the history alone.
    if (!definitions) return true;
    FilterDict defaults = definitions->getDefaultFilterDictByOrder(englishCodeToOrder());
    return FilterTitles::isAllValueAreAllOrDefault(*definitions, *item.GetFilterDict(), defaults);
}

std::string ChannelListViewController::filterResultTitle(const FilterHistoryItem& item) {
    const auto& definitions = distribute_->filterDataEntity();
    // The empty text tells saveOrderToFilterHistory that there is nothing to save.
    if (!definitions) return {};
    return FilterTitles::filterResultTitle(*definitions, *item.GetFilterDict(), chineseStringToOrder());
}

// A condition without an "order" entry leaves the present order selected.
void ChannelListViewController::refreshOrderBtnWithDic(const FilterDict& condition) {
    if (auto it = condition.find("order"); it != condition.end()) changeOrderBtnToOrderCode(it->second);
}

// Searches the table for the code and sets the position in both the owner and the panel, so that
// the two agree. It sends no request, and an unknown code changes nothing.
void ChannelListViewController::changeOrderBtnToOrderCode(const std::string& code) {
    const auto& table = distribute_->orderTypDictionay();
    if (!table) return;
    for (const auto& [position, item] : *table) {
        if (item->key() != code) continue;
        distribute_->setCurrentOrderIndex(position);
        subTable_order_->setOrderTypeIndex(position);
        subTable_order_->setTableFrame();
        return;
    }
}

// Goes straight to the base class, because this class's setTitle would overwrite menuTitle_ with a
// filter's title.
void ChannelListViewController::loadNavigationBarTitleButton(const std::string& title) { ui::ViewController::setTitle(title); }

// ---- paging

void ChannelListViewController::scrollViewWillBeginDragging(ui::ScrollView& scrollView) {
    refreshHeaderViewTimeText(scrollView);
}

void ChannelListViewController::scrollViewDidEndDragging(ui::ScrollView& scrollView, bool willDecelerate) {
    BaseTableViewController::scrollViewDidEndDragging(scrollView, willDecelerate);
}

void ChannelListViewController::scrollViewDidScroll(ui::ScrollView& scrollView) {
    BaseTableViewController::scrollViewDidScroll(scrollView, distribute_->isLoadingState());
}

void ChannelListViewController::reloadTableViewDataSourcePullDown(ui::TableView&) {
    // The request already running ends the refresh views with its own answer, so a second one is
    // not started.
    if (distribute_->isLoadingState()) return;
    distribute_->getFirstPageData();
}

void ChannelListViewController::reloadTableViewDataSourcePullup(ui::TableView& table) {
    if (distribute_->isLoadingState()) return;
    distribute_->getNextPageData();
    BaseTableViewController::reloadTableViewDataSourcePullup(table);
    // Nothing was sent (the last page is here): no answer will end the footer's loading.
    if (!distribute_->isLoadingState()) doneLoadingTableViewData(table);
}

// After the last page the total is compared with the rows held: num "45" with 40 rows still allows
// loading, with 45 rows it does not.
bool ChannelListViewController::shouldReloadMore(ui::TableView&) {
    if (distribute_->isMoreData()) return true;
    const auto& page = distribute_->listPageEntity();
    int num = page ? EntityBase::leadingInteger(page->num().value_or("")) : 0;
    return num != int(mediaListArray_.size());
}

// ---- playing

void ChannelListViewController::onClickCell(const std::shared_ptr<VideoSearchResultItemEntity>& item) {
    if (!item) return;
    // Reverses the translation made for the cell, with playnum becoming vinf again.
    auto video = std::make_shared<ListPageSportTypeMediaEntity>();
    video->setMid(item->mid());
    video->setPic(item->pic());
    video->setName(item->name());
    video->setTimelength(item->timelength());
    video->setPurl(item->purl());
    video->setMpurl(item->mpurl());
    video->setMpurls(item->mpurls());
    video->setVinf(item->playnum());
    showMediaDetail(video);
}

void ChannelListViewController::showMediaDetail(const std::shared_ptr<ListPageSportTypeMediaEntity>& video) {
    playVideo(getPlayingURLStringWithMpurlString(video->mpurl()));
}

// The address in the video is not the stream itself but leads to a document listing streams. The
// request is made synchronously, so the caller waits for it, and the first address listed is used.
// An empty address, a failed request or an unreadable document gives none.
std::optional<std::string> ChannelListViewController::getPlayingURLStringWithMpurlString(const std::optional<std::string>& mpurl) {
    if (!mpurl || mpurl->empty()) return std::nullopt;
    sys::HttpRequest request;
    request.url = *mpurl;
    sys::HttpResponse response = sys::Http::shared().perform(request);
    if (response.failed()) return std::nullopt;
    auto urls = parsePlayOrDownloadUrls(response.text);
    if (!urls || urls->empty()) return std::nullopt;
    return urls->front().url;
}

// Reads two forms of document: a list of objects with url and size, or a playlist with plain
// addresses. None means neither form fitted, while an empty list of addresses gives an empty
// vector; the caller treats both as nothing to play.
std::optional<std::vector<TivoraMediaUrl>> ChannelListViewController::parsePlayOrDownloadUrls(const std::string& text) {
    auto textOf = [](const sys::Json& value) -> std::optional<std::string> {
        if (value.is_string()) return value.get<std::string>();
        return std::nullopt;
    };
    // Once this check yields data, the answer counts as the list form, and a flaw in it does not
    // lead on to the playlist form.
    if (auto data = Utility::verifyResponseString(text)) {
        if (!data->is_array()) return std::nullopt;
        std::vector<TivoraMediaUrl> urls;
        for (const auto& element : *data) {
            if (!element.is_object()) return std::nullopt;
            auto url = element.contains("url") ? textOf(element["url"]) : std::nullopt;
            // One element without a text url rejects the whole document, including the addresses
            // read before it.
            if (!url) return std::nullopt;
            TivoraMediaUrl entry;
            entry.url = *url;
            // The size is optional and may be a number or text. Text is read up to its first
            // non-numeric part: "12.5MB" gives 12.5 and "abc" gives 0.
            if (element.contains("size")) {
                const auto& size = element["size"];
                if (size.is_number()) entry.size = size.get<float>();
                else if (size.is_string()) entry.size = std::strtof(size.get<std::string>().c_str(), nullptr);
            }
            urls.push_back(std::move(entry));
        }
        return urls;
    }
    auto document = sys::parseJson(text);
    if (!document || !document->is_object() || !document->contains("playlist")) return std::nullopt;
    const auto& playlist = (*document)["playlist"];
    if (!playlist.is_array() || playlist.empty()) return std::nullopt;
    // Only the first playlist entry is read: one with the urls "a" and "b" gives two addresses of
    // size 0, and further entries are ignored.
    const auto& first = playlist.front();
    if (!first.is_object() || !first.contains("urls") || !first["urls"].is_array()) return std::nullopt;
    std::vector<TivoraMediaUrl> urls;
    for (const auto& value : first["urls"]) {
        auto url = textOf(value);
        if (!url) return std::nullopt;
        urls.push_back(TivoraMediaUrl{*url, 0});
    }
    return urls;
}

// Without an address no player is presented, so a failed lookup leaves the list on screen.
void ChannelListViewController::playVideo(const std::optional<std::string>& url) {
    if (!url) return;
    auto player = std::make_shared<VideoPlayerViewController>();
    presentModalViewController(player, true);
    player->playVideo(*url);
}

}  // namespace orv
