/*
 * Draws a picture when its path is first requested and reuses that surface afterwards. The
 * constructor stores pointers into the job list, so the list must outlive the cache and stay
 * unchanged; place goes through get and skips unknown paths.
 */
#include "picture_cache.h"

#include <cmath>

PictureCache::PictureCache(const Jobs& jobs) {
    for (const auto& j : jobs) m_jobs[j.path] = &j;
}

cairo_surface_t* PictureCache::get(const std::string& path) {
    auto done = m_done.find(path);
    if (done != m_done.end()) return done->second->surface();
    auto job = m_jobs.find(path);
    if (job == m_jobs.end()) return nullptr;
    auto s = std::make_unique<paint::Surface>(job->second->width, job->second->height);
    job->second->draw(s->cr());
    cairo_surface_flush(s->surface());
    cairo_surface_t* raw = s->surface();
    m_done[path] = std::move(s);
    return raw;
}

void PictureCache::place(cairo_t* cr, const std::string& path, double x, double y, double scale,
                         double degrees, double alpha) {
    cairo_surface_t* s = get(path);
    if (!s) return;
    double w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, degrees * M_PI / 180.0);
    cairo_scale(cr, scale, scale);
    // The offset puts the picture's middle at the origin, so turning and scaling happen about (x,
    // y).
    cairo_set_source_surface(cr, s, -w / 2, -h / 2);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}
