// Renders pictures by path into memory, once each, for the contact sheet's mock screens.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "paint.h"
#include "picture_job.h"

class PictureCache {
public:
    explicit PictureCache(const Jobs& jobs);
    // The picture, or null when no job makes that path.
    cairo_surface_t* get(const std::string& path);
    // Draws the picture centred at (x, y) in the current user space (y down), turned clockwise by
    // `degrees` and scaled; `flipY` for pictures placed in a y-up frame.
    void place(cairo_t* cr, const std::string& path, double x, double y, double scale = 1, double degrees = 0,
               double alpha = 1);

private:
    std::map<std::string, const PictureJob*> m_jobs;
    std::map<std::string, std::unique_ptr<paint::Surface>> m_done;
};
