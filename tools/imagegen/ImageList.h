#pragma once
#include <span>
#include <string>

#include "gfx/Geometry.h"

namespace imagegen {

// What a resource shows; Artwork draws each kind.
enum class Art {
    NavigationBar, MenuButton, BackButton, BarItem, RetryGlyph,
    MenuRow, MenuHeader, LoginRow, IconBackground, Gear, Microblog, PullArrow,
    SettingsRowTop, SettingsRowMiddle, SettingsRowBottom, Chevron, PatternTile,
    Field, FilledButton, CardFrame, Badge, PressOverlay, Eye,
    BottomBar, InputField, SendButton,
    Bubble, LineTrack, LineNode, DragHandle, DragBand,
    PlayerCover, PlayBig, TitleBack, ControlBar, Play, Pause, Zoom, Lessen,
    RadioLogo, RadioPicture, RadioTopStrip, RadioBottomStrip,
    VoteFace, VoteDivider, VoteAvatar,
    PopupBackground, CloseButton, ChoiceButton, ResultTrack,
    Clock, DropChevron, HairLine, TopShadow, Tick, CheckMark,
    AboutLogo, FeedbackDone, Logo,
    PromptNoNetwork, PromptTimeout, PromptNoCache, PromptNoHistory, PromptNoFilter, PromptNoDownload,
    PromptCommon, PromptNoAspect,
};

// Variants of one kind: the pressed or highlighted state, the active or selected look.
enum class Look { Normal, Pressed, Active };

struct ImageEntry {
    const char* name;  // file name without ".png"; "name@2x.png" is the scale-2 file
    gfx::Size size;    // in points
    Art art;
    Look look = Look::Normal;
};

// Every image resource the application loads by name.
std::span<const ImageEntry> imageList();

std::string fileName(const ImageEntry& entry, int scale);

}  // namespace imagegen
