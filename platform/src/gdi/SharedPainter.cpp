/*
 * Keeps one begun QPainter per image in a global map and counts its users. Acquire creates or
 * reuses the entry, and the Release that drops the count to zero ends the painter and erases it.
 */
#include "SharedPainter.h"

#include <map>
#include <memory>

namespace platform::gdi {

namespace {

std::map<QImage*, std::unique_ptr<SharedPainter>>& Painters()
{
    static auto* painters = new std::map<QImage*, std::unique_ptr<SharedPainter>>;
    return *painters;
}

} // namespace

SharedPainter* SharedPainter::Acquire(QImage* image)
{
    auto& painters = Painters();
    auto it = painters.find(image);
    if (it == painters.end()) {
        auto painter = std::make_unique<SharedPainter>();
        painter->m_image = image;
        // Stored only after begin succeeds, so a failure leaves no entry behind.
        if (!painter->m_painter.begin(image))
            return nullptr;
        it = painters.emplace(image, std::move(painter)).first;
    }
    ++it->second->m_users;
    return it->second.get();
}

void SharedPainter::Release(SharedPainter* painter)
{
    if (!painter || --painter->m_users > 0)
        return;
    auto& painters = Painters();
    auto it = painters.find(painter->m_image);
    if (it != painters.end()) {
        it->second->m_painter.end();
        painters.erase(it);
    }
}

} // namespace platform::gdi
