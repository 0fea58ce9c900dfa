#pragma once
#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

class Label;
class TableView;

enum class TableViewCellStyle { Default };
enum class TableViewCellSelectionStyle { None, Blue, Gray };

// One row of a table. Content goes into contentView; the background view lies behind it and the
// selected background view over that while the cell is selected or highlighted.
class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    View& contentView() const { return *contentView_; }
    // Made on first use, in the content view.
    Label& textLabel();

    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    // Without one, selection styles other than None show a default coloured view.
    const std::shared_ptr<View>& selectedBackgroundView() const { return selectedBackgroundView_; }
    void setSelectedBackgroundView(std::shared_ptr<View> view);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style);

    bool isSelected() const { return selected_; }
    void setSelected(bool selected) { setSelected(selected, false); }
    // Subclasses that change their look with the selection override this and call it.
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);

    // Called before the table hands the cell out again from its reuse pool.
    virtual void prepareForReuse();
    // The table the cell is in, or null.
    TableView* tableView() const;

    // Set by the table: the line under the row.
    View& separatorView() const { return *separator_; }

protected:
    void layoutSubviews() override;

private:
    void updateSelectionLook();
    void placeBackgrounds();
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<View> backgroundView_;
    std::shared_ptr<View> selectedBackgroundView_;
    std::shared_ptr<View> defaultSelectedBackground_;
    std::shared_ptr<View> separator_;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Blue;
    bool selected_ = false, highlighted_ = false;
};

}  // namespace ui
