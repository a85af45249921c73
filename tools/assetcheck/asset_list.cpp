/*
 * Builds the lists of asset paths and of required layout widgets as plain data; no function here
 * opens a file itself. Catalogue paths are computed in loops over the catalogue's counts, so they
 * follow a change of those counts. Screen paths and widget names are written out by hand and need
 * an edit when a screen changes. allAssets joins the two path lists, while layoutNeeds stands
 * apart from them. Each call builds its result anew, so the functions can be called in any order.
 */
#include "asset_list.h"

#include <set>

#include "layer/ItemCatalogue.h"

namespace assetcheck {

using namespace ItemCatalogue;

std::vector<std::string> catalogueAssets() {
    std::vector<std::string> out;
    // One flat number covers every pairing of shape and length. With 5 shapes and 4 lengths, for
    // example, n would run from 0 to 19 and give 40 paths, a nail and its gloss for each n.
    for (int n = 0; n < kNailShapeCount * kNailLengthCount; ++n) {
        out.push_back(nailPath(n));
        out.push_back(nailGlossPath(n));
    }
    // The counts come from the catalogue but the categories are named here, so a new category must
    // be added to this list or its icons and pictures are left out. A category with no items adds
    // nothing.
    for (const char* category : {kPolish, kFlash, kSticker, kDeco, kRing, kBracelet})
        for (int i = 0; i < itemCount(category); ++i) {
            out.push_back(iconPath(category, i));
            out.push_back(picturePath(category, i));
        }
    for (int i = 0; i < kColorCount; ++i) out.push_back(wheelEntryPath(i));
    return out;
}

std::vector<std::string> screenAssets() {
    // Keep the comma after each entry: C++ joins neighbouring string literals, so a lost one would
    // merge two paths into a single wrong path and still compile. The layouts under config/ are
    // the same six that layoutNeeds describes, so a new layout belongs in both places.
    std::vector<std::string> out = {
        // Loading screen.
        "loading/loading.jpg",
        "loading/bear.png",
        "loading/transparent.png",
        "loading/eye_animation.png",
        "loading/left.png",
        "loading/right1.png",
        "loading/right2.png",
        // Backgrounds.
        "bg/bg_home.jpg",
        "bg/bg_select.jpg",
        "bg/bg_make.jpg",
        "bg/bg_gelnail.jpg",
        // Layouts, particles, font, code-drawn dialog.
        "config/popup.json",
        "config/home.json",
        "config/share.json",
        "config/select.json",
        "config/decorate.json",
        "config/make.json",
        "plist/stars.plist",
        "fonts/Marker Felt.ttf",
        "dialog_bg.png",
        "dialog_btn.png",
        // Hand, close-up, wheel, brushes, hints, editor handle, panels.
        "gelnail/hand.png",
        "gelnail/finger.png",
        "gelnail/color_ld/nail_1.png",
        "gelnail/color_ld/nail_2.png",
        "gelnail/color_ld/color_bg.png",
        "gelnail/color_ld/arrows.png",
        "pen/solid_32.png",
        "pen/solid_brush.png",
        "select/select_hint.png",
        "hand.png",
        "gelnail/rotate.png",
        "gelnail/icon_cancel.png",
        "gelnail/icon_s.png",
        // Make screen pictures named in code.
        "config/studio_ui/select/finger_length_1.png",
        "config/studio_ui/select/finger_length_2.png",
        "config/studio_ui/public/settings_btn_sound_on.png",
        "config/studio_ui/public/settings_btn_sound_off.png",
        "config/studio_ui/public/settings_btn_home.png",
        "config/studio_ui/public/settings_btn_reset.png",
        "config/studio_ui/public/settings_box.png",
        "config/studio_ui/public/public_btn_settings_on.png",
        "config/studio_ui/public/public_btn_settings_off.png",
        "config/studio_ui/decorate/decorate_main.png",
        // Undo and redo, and the home screen's new-makeover button.
        "config/studio_ui/public/btn_undo.png",
        "config/studio_ui/public/btn_undo_off.png",
        "config/studio_ui/public/btn_redo.png",
        "config/studio_ui/public/btn_redo_off.png",
        "config/studio_ui/home/btn_new.png",
        // Sounds.
        "ui/button_common1.mp3",
        "ui/button_play.mp3",
        "ui/button_previous.mp3",
        "ui/button_next.mp3",
        "ui/button_setting_in.mp3",
        "ui/button_setting_out.mp3",
        "ui/reset.mp3",
        "ui/select_filtericon1.mp3",
        "ui/select_filtericon2.mp3",
        "ui/select_itemicon.mp3",
        "ui/select_length.mp3",
        "ui/Gears Winding1.mp3",
        "ui/the stars flash.mp3",
        "ui/button_camera.mp3",
        "ui/bg_change.mp3",
        // Sounds of the decoration editor and the grown-ups' gate.
        "ui/deco_remove.mp3",
        "ui/gate_fill.mp3",
        "bg/piano-bar.mp3",
        "bg/smiles.mp3",
        "bg/the-switch.mp3",
        "update_v11/Shimmerly.mp3",
        "update_v11/Choose your polish color.mp3",
        "update_v11/Choose a nail.mp3",
    };
    // Gives bg/bg_show0.jpg to bg/bg_show3.jpg. checkScreenCover names the same four, so a change
    // in their number has to be made there as well.
    for (int i = 0; i < 4; ++i) out.push_back("bg/bg_show" + std::to_string(i) + ".jpg");
    // The gallery and the grown-ups' corner (pictures named in code).
    for (const char* p :
         {"bg/bg_gallery.jpg", "config/studio_ui/gallery/btn_gallery.png",
          "config/studio_ui/gallery/btn_back.png", "config/studio_ui/gallery/btn_prev.png",
          "config/studio_ui/gallery/btn_next.png", "config/studio_ui/gallery/btn_delete.png",
          "config/studio_ui/gallery/thumb_frame.png", "config/studio_ui/gallery/thumb_blank.png",
          "config/studio_ui/gallery/empty_album.png", "config/studio_ui/public/settings_btn_grownups.png",
          "config/studio_ui/grownups/gate_button.png", "config/studio_ui/grownups/gate_ring.png",
          "config/studio_ui/grownups/gate_bead.png", "config/studio_ui/grownups/slider_track.png",
          "config/studio_ui/grownups/slider_knob.png", "config/studio_ui/grownups/switch_on.png",
          "config/studio_ui/grownups/switch_off.png", "config/studio_ui/grownups/card.png",
          "config/studio_ui/grownups/btn_photos.png"})
        out.push_back(p);
    return out;
}

std::vector<std::string> allAssets() {
    std::vector<std::string> out;
    // The set only tells whether a path was met before; the order comes from out. Lists A, B and
    // B, C give A, B, C, whereas reading the paths back from the set would sort them.
    std::set<std::string> seen;
    // The catalogue goes first, so a path found in both lists keeps its place among the
    // catalogue's.
    for (const auto& list : {catalogueAssets(), screenAssets()})
        for (const auto& p : list)
            if (seen.insert(p).second) out.push_back(p);
    return out;
}

std::vector<LayoutNeeds> layoutNeeds() {
    // Each entry fills LayoutNeeds in member order, the layout's path and then its widget names.
    // The desk of config/make.json is also looked up by name in checkScreenCover, so renaming that
    // widget means changing both.
    return {
        {"config/popup.json", {"text1", "popup_btn_yes", "popup_btn_no"}},
        {"config/home.json", {"home_btn_play", "home_btn_more", "home_btn_music", "home_btn_gallery"}},
        {"config/share.json",
         {"share_btn_photo", "public_btn_hand", "share_btn_home", "share_btn_bg", "share_btn_gallery"}},
        {"config/select.json",
         {"public_btn_settings", "settings_abs", "public_btn_ring", "public_btn_more", "select_finger",
          "finger_1", "finger_2", "finger_3", "finger_4"}},
        {"config/decorate.json",
         {"public_btn_hand", "public_btn_more", "public_btn_next", "ring", "bracelet", "decorate_main"}},
        {"config/make.json",
         {"public_btn_settings", "desk", "nail_polish1", "nail_polish2", "sticker", "deco",
          "public_btn_apply", "public_btn_hand", "public_btn_more", "nail_polish"}},
    };
}

}  // namespace assetcheck
