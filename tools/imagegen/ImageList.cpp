#include "ImageList.h"

namespace imagegen {

namespace {

using A = Art;
using L = Look;

// Sizes follow the frames each image is shown in: a bar as high as its picture gets the bar's
// height, a stretchable image keeps its caps plus a one-point middle or the exact frame it fills.
const ImageEntry kImages[] = {
    // Navigation bar and its items
    {"navbarbg", {320, 44}, A::NavigationBar},
    {"navbarbg66", {320, 64}, A::NavigationBar},
    {"LeftSideViewIcon", {50, 40}, A::MenuButton},
    {"Setting_back", {50, 40}, A::BackButton},
    {"navigationBar_rightItem", {46, 27}, A::BarItem},
    {"navigationBar_rightItem_pressed", {46, 27}, A::BarItem, L::Pressed},
    {"repeatTry_buttonImage", {44, 44}, A::RetryGlyph},

    // Side menu
    {"left_program", {320, 48}, A::MenuRow},
    {"left_program_select", {320, 48}, A::MenuRow, L::Active},
    {"left_program_header", {320, 30}, A::MenuHeader},
    {"left_login", {320, 45}, A::LoginRow},
    {"Setting_iconbg", {59, 45}, A::IconBackground},
    {"Setting_icon", {59, 45}, A::Gear},
    {"weibo_logoNormal", {31, 31}, A::Microblog},
    {"weibo_logoActive", {31, 31}, A::Microblog, L::Active},

    // Pull-to-refresh header
    {"grayArrow", {15, 26}, A::PullArrow},

    // Settings, about, agreement, update alert, feedback
    {"Setting_up", {300, 44}, A::SettingsRowTop},
    {"Setting_up_press", {300, 44}, A::SettingsRowTop, L::Pressed},
    {"Setting_middle", {300, 44}, A::SettingsRowMiddle},
    {"Setting_middle_press", {300, 44}, A::SettingsRowMiddle, L::Pressed},
    {"Setting_down", {300, 44}, A::SettingsRowBottom},
    {"Setting_down_press", {300, 44}, A::SettingsRowBottom, L::Pressed},
    {"Setting_arrow", {14, 14}, A::Chevron},
    {"Setting_backView", {16, 16}, A::PatternTile},
    {"setting_update_alert_text_bg", {11, 11}, A::Field},  // caps 5 and 5
    {"feedback_background", {7, 7}, A::Field},             // caps 3 and 3
    {"feedback_button", {7, 7}, A::FilledButton},          // caps 3 and 3
    {"FeedBack", {320, 416}, A::FeedbackDone},
    {"about_logo", {141, 50}, A::AboutLogo},

    // Comments and the comment input bar
    {"comment_bg", {23, 24}, A::Bubble},  // insets top 20, left 11, bottom 3, right 11
    {"comment_bg1", {23, 24}, A::Bubble, L::Active},
    {"comment_line_bg", {12, 10}, A::LineTrack},
    {"comment_line_front", {12, 33}, A::LineNode},
    {"comment_drag", {44, 19}, A::DragHandle},
    {"comment_drag_line", {320, 23}, A::DragBand},
    {"bottom_bg", {320, 45}, A::BottomBar},  // caps 45 and 5
    {"text_bg", {237, 30}, A::InputField},
    {"text_send", {56, 36}, A::SendButton},
    {"text_send_select", {56, 36}, A::SendButton, L::Pressed},

    // Live player cover and control bar
    {"player_cover", {320, 180}, A::PlayerCover},
    {"play_default", {64, 64}, A::PlayBig},
    {"play_select", {64, 64}, A::PlayBig, L::Pressed},
    {"play_title_back", {320, 55}, A::TitleBack},
    {"player_control_bg", {320, 36}, A::ControlBar},  // caps 0 and 1; the bar is as high as this
    {"player_play", {36, 36}, A::Play},
    {"player_play_select", {36, 36}, A::Play, L::Pressed},
    {"player_pause", {36, 36}, A::Pause},
    {"player_pause_select", {36, 36}, A::Pause, L::Pressed},
    {"player_zoom", {36, 36}, A::Zoom},
    {"player_zoom_select", {36, 36}, A::Zoom, L::Pressed},
    {"player_lessen", {36, 36}, A::Lessen},
    {"player_lessen_select", {36, 36}, A::Lessen, L::Pressed},

    // Radio panel
    {"FM", {78, 40}, A::RadioLogo},
    {"diantai", {286, 100}, A::RadioPicture},
    {"fmtop", {320, 18}, A::RadioTopStrip},
    {"fmbottom", {320, 45}, A::RadioBottomStrip},

    // Vote strip: the "5" forms are the tall screen's
    {"vote_item", {257, 66}, A::VoteFace, L::Active},
    {"vote_item_default", {257, 66}, A::VoteFace},
    {"vote_item_select", {257, 66}, A::VoteFace, L::Pressed},
    {"vote_divider", {2, 36}, A::VoteDivider},
    {"vote_item5", {257, 60}, A::VoteFace, L::Active},
    {"vote_item_default5", {257, 60}, A::VoteFace},
    {"vote_item_select5", {257, 60}, A::VoteFace, L::Pressed},
    {"vote_divider5", {2, 36}, A::VoteDivider},
    {"vote_avatar", {14, 14}, A::VoteAvatar},

    // Vote pop-up
    {"layer_bg", {294, 21}, A::PopupBackground},  // caps 1 and 10
    {"layer_close", {44, 44}, A::CloseButton},
    {"layer_close_select", {44, 44}, A::CloseButton, L::Pressed},
    {"layer_choice", {256, 40}, A::ChoiceButton},
    {"layer_choice_select", {256, 40}, A::ChoiceButton, L::Pressed},
    {"layer_result_bg", {256, 40}, A::ResultTrack},

    // Video library
    {"channelList_topLeftbutton", {13, 13}, A::Clock},
    {"channelList_topRightbutton", {15, 15}, A::DropChevron},
    {"channelList_topRightbutton_press", {15, 15}, A::DropChevron, L::Active},
    {"channelList_BtnSeparatorLine", {320, 1}, A::HairLine},
    {"channelList_CellSeparatorLine", {320, 1}, A::HairLine},
    {"channellist_top_shadow", {320, 3}, A::TopShadow},
    {"channellList_order_ture", {9, 9}, A::Tick},
    {"filterSelected", {21, 14}, A::CheckMark},
    {"search_video_background", {300, 78}, A::CardFrame},  // caps 1 and 1, shown at this frame
    {"search_time_background", {40, 20}, A::Badge},        // caps 1 and 1, shown at this frame
    {"search_video_press", {300, 78}, A::PressOverlay},
    {"search_watch_num", {9, 9}, A::Eye},

    // Empty states and the logo placeholder
    {"tivora_prompt_image_no_network", {110, 90}, A::PromptNoNetwork},
    {"tivora_prompt_image_request_timeout", {110, 90}, A::PromptTimeout},
    {"tivora_prompt_image_no_cache", {110, 90}, A::PromptNoCache},
    {"tivora_prompt_image_no_history", {110, 90}, A::PromptNoHistory},
    {"tivora_prompt_image_no_filter", {110, 90}, A::PromptNoFilter},
    {"tivora_prompt_image_no_download", {110, 90}, A::PromptNoDownload},
    {"tivora_prompt_image_common", {110, 90}, A::PromptCommon},
    {"tivora_prompt_image_no_aspect", {110, 90}, A::PromptNoAspect},
    {"tivora_default_image_big", {160, 48}, A::Logo},
    {"tivora_default_image_small", {100, 30}, A::Logo},
};

}  // namespace

std::span<const ImageEntry> imageList() { return kImages; }

std::string fileName(const ImageEntry& entry, int scale) {
    return std::string(entry.name) + (scale == 2 ? "@2x" : "") + ".png";
}

}  // namespace imagegen
