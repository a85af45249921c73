// A picture to generate: its path under res-normal/, its size, and the code that draws it.
// Each family file adds its jobs to the list; main runs them on a thread pool.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

struct PictureJob {
    std::string path;  // e.g. "gelnail/nail/0.png"; a ".jpg" ending makes an opaque JPEG
    int width = 0;
    int height = 0;
    std::function<void(cairo_t* cr)> draw;
};

using Jobs = std::vector<PictureJob>;

// The families, one per file.
void addNailJobs(Jobs& jobs);        // nails.cpp
void addHandJobs(Jobs& jobs);        // hand.cpp
void addPolishJobs(Jobs& jobs);      // polish.cpp
void addWheelJobs(Jobs& jobs);       // wheel.cpp
void addStickerJobs(Jobs& jobs);     // stickers.cpp
void addDecorationJobs(Jobs& jobs);  // decorations.cpp
void addJewelleryJobs(Jobs& jobs);   // jewellery.cpp
void addLoadingJobs(Jobs& jobs);     // loading.cpp
void addBackgroundJobs(Jobs& jobs);  // backgrounds.cpp
void addButtonJobs(Jobs& jobs);      // buttons.cpp
void addMiscJobs(Jobs& jobs);        // misc_pictures.cpp
void addUndoButtonJobs(Jobs& jobs);  // undo_buttons.cpp
void addGalleryJobs(Jobs& jobs);     // gallery_art.cpp
void addAppIconJobs(Jobs& jobs);     // app_icon.cpp

inline Jobs allJobs() {
    Jobs jobs;
    addNailJobs(jobs);
    addHandJobs(jobs);
    addPolishJobs(jobs);
    addWheelJobs(jobs);
    addStickerJobs(jobs);
    addDecorationJobs(jobs);
    addJewelleryJobs(jobs);
    addLoadingJobs(jobs);
    addBackgroundJobs(jobs);
    addButtonJobs(jobs);
    addMiscJobs(jobs);
    addUndoButtonJobs(jobs);
    addGalleryJobs(jobs);
    addAppIconJobs(jobs);
    return jobs;
}
