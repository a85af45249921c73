/*
 * Builds lists of picture paths for loading in stages; nothing is opened or decoded here. Each
 * function returns a fresh list, and the two combined lists are put together from the smaller
 * ones, so a name added to a stage also reaches the list that includes that stage. The paths are
 * plain strings that must match the picture files exactly.
 */
#include "layer/PicturesAhead.h"

namespace {

// Shared by the stage lists and allLoadingPictures, so that both name the same two sheets.
const char* const kRightPawFirst = "loading/right1.png";
const char* const kRightPawSecond = "loading/right2.png";

}  // namespace

// The right paw's sheets are left out here because they come in later stages; allLoadingPictures
// adds them back.
std::vector<std::string> loadingPictures() {
    return {"loading/loading.jpg", "loading/bear.png", "loading/eye_animation.png", "loading/transparent.png",
            "loading/left.png"};
}

std::vector<std::string> picturesWhileTheLeftPawWaves() {
    return {kRightPawFirst,
            "bg/bg_home.jpg",
            "config/studio_ui/home/btn_play.png",
            "config/studio_ui/public/btn_more.png",
            "config/studio_ui/home/btn_music.png",
            "config/studio_ui/home/btn_music_off.png"};
}

// A stage of its own, so that this sheet can wait until the left paw's is gone.
std::vector<std::string> picturesForTheRightPaw() { return {kRightPawSecond}; }

std::vector<std::string> makeScreenPictures() {
    std::vector<std::string> names = {
        // the hand view and its panels
        "bg/bg_select.jpg",
        "bg/bg_make.jpg",
        "gelnail/hand.png",
        "gelnail/finger.png",
        "hand.png",
        "select/select_hint.png",
        "config/studio_ui/public/public_btn_settings_on.png",
        "config/studio_ui/public/settings_box.png",
        "config/studio_ui/public/settings_btn_sound_on.png",
        "config/studio_ui/public/btn_hand.png",
        "config/studio_ui/public/btn_next.png",
        "config/studio_ui/select/btn_ring.png",
        "config/studio_ui/select/shape_panel.png",
        "config/studio_ui/select/finger_length_1.png",
        "config/studio_ui/select/finger_length_2.png",
        "config/studio_ui/make/desk.png",
        "config/studio_ui/make/btn_apply.png",
        "config/studio_ui/make/list_bg.png",
        "config/studio_ui/make/btn_polish.png",
        "config/studio_ui/make/btn_flash.png",
        "config/studio_ui/make/btn_sticker.png",
        "config/studio_ui/make/btn_deco.png",
        "config/studio_ui/decorate/decorate_main.png",
        "config/studio_ui/decorate/tab_ring.png",
        "config/studio_ui/decorate/tab_bracelet.png",
        // the close-up's brushes and colour wheel
        "pen/solid_32.png",
        "pen/solid_brush.png",
        "gelnail/color_ld/nail_1.png",
        "gelnail/color_ld/nail_2.png",
        "gelnail/color_ld/color_bg.png",
        "gelnail/color_ld/arrows.png",
        "gelnail/nail_polish1/icon/0.png",
    };
    // Gives shape_0.png to shape_3.png.
    for (int shape = 0; shape < 4; ++shape)
        names.push_back("config/studio_ui/select/shape_" + std::to_string(shape) + ".png");
    // The nails shown before a shape is chosen, and their outlines (the other shapes and lengths
    // wait for the child's choice: kept ahead, all sixteen would hold 17 MiB).
    for (int nail = 0; nail < 2; ++nail) {
        // Nail 1, for example, adds "1.png" and its outline "1_1.png".
        names.push_back("gelnail/nail/" + std::to_string(nail) + ".png");
        names.push_back("gelnail/nail/" + std::to_string(nail) + "_1.png");
    }
    // The upper bound is included, which makes 33 colours, 0 to 32.
    for (int colour = 0; colour <= 32; ++colour)
        names.push_back("gelnail/color_ld/nail_polish2/" + std::to_string(colour) + ".png");
    return names;
}

std::vector<std::string> picturesAhead() {
    std::vector<std::string> names;
    // The order in the braces is the order of the result, so the make screen's pictures come last.
    for (const auto& set : {picturesWhileTheLeftPawWaves(), picturesForTheRightPaw(), makeScreenPictures()})
        names.insert(names.end(), set.begin(), set.end());
    return names;
}

std::vector<std::string> allLoadingPictures() {
    std::vector<std::string> names = loadingPictures();
    // The home screen's pictures share a stage with this sheet but stay out of this list, as they
    // are shown after loading.
    names.push_back(kRightPawFirst);
    names.push_back(kRightPawSecond);
    return names;
}
