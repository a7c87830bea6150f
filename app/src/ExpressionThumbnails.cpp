/*
 * Draws a small framed picture of each record in a document's data and collects it with the
 * record's title and MathML. MakeExpressionThumbnails reuses one memory bitmap for all records: it
 * clears it, lets the record draw itself under a transform from FitThumbnail, and adds a copy to
 * the image list. The three results share one index, the record's position in the data.
 */
#include "ExpressionThumbnails.h"

#include <afx/CImageList.h>
#include <afx/CStringArray.h>
#include <afx/CWinApp.h>
#include <afx/CWnd.h>
#include <model/DOZ_ZevereBasicObject.h>
#include <model/DOZ_ZevereDocumentData.h>
#include <model/DOZ_ZevereDocumentTemplate.h>
#include <platform/gdibitmap.h>
#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdihelpers.h>
#include <platform/gdiobjects.h>
#include <platform/imagelist.h>
#include <platform/paint.h>
#include <qkernel/QdeStartup.h>

#include <algorithm>

namespace {

constexpr int kInner = kThumbnailSize - 2 * kThumbnailMargin;

// The GDI objects of one run, freed whatever happens.
struct Surface
{
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    ~Surface()
    {
        // DeleteObject fails on a bitmap that is still selected into a device context, so the
        // drawing loop puts the old one back after each record.
        if (bitmap)
            ::DeleteObject(bitmap);
        if (dc)
            ::DeleteDC(dc);
    }
};

// The white fill also wipes out the previous record's picture, because the bitmap is used again.
void DrawFrame(HDC dc)
{
    RECT all = {0, 0, kThumbnailSize, kThumbnailSize};
    ::FillRect(dc, &all, reinterpret_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    ::Rectangle(dc, 0, 0, kThumbnailSize, kThumbnailSize);
}

} // namespace

ThumbnailFit FitThumbnail(long w, long h)
{
    ThumbnailFit fit;
    if (w <= 0 || h <= 0)
        return fit;
    // With w = 2 * kInner and h = kInner the factors are 0.5 and 1, so the scale is 0.5. The width
    // then fills kInner and dx is the margin; the height takes half of it, so dy is the margin
    // plus kInner / 4. Smaller expressions keep their size and are centred.
    const double fw = static_cast<double>(std::min<long>(kInner, w)) / static_cast<double>(w);
    const double fh = static_cast<double>(std::min<long>(kInner, h)) / static_cast<double>(h);
    fit.scale = std::min({fw, fh, 1.0});
    const long scaledW = static_cast<long>(static_cast<double>(w) * fit.scale);
    const long scaledH = static_cast<long>(static_cast<double>(h) * fit.scale);
    fit.dx = static_cast<int>((kInner - scaledW) / 2 + kThumbnailMargin);
    fit.dy = static_cast<int>((kInner - scaledH) / 2 + kThumbnailMargin);
    return fit;
}

BOOL MakeExpressionThumbnails(DOZ_ZevereDocumentTemplate* docTemplate, DOZ_ZevereDocumentData& data,
                              CImageList& images, CStringArray& titles, CStringArray& texts)
{
    CWnd* main = AfxGetMainWnd();
    HWND owner = main ? main->GetSafeHwnd() : nullptr;
    Surface surface;
    HDC screen = ::GetDC(owner);
    surface.dc = ::CreateCompatibleDC(screen);
    // Made from the screen's context because a new memory context holds a monochrome bitmap and
    // would yield a monochrome one.
    surface.bitmap = ::CreateCompatibleBitmap(screen, kThumbnailSize, kThumbnailSize);
    ::ReleaseDC(owner, screen);
    if (!surface.dc || !surface.bitmap)
        return FALSE;
    const int count = static_cast<int>(data.size());
    if (!images.Create(kThumbnailSize, kThumbnailSize, ILC_COLOR32, 0, std::max(count, 1)))
        return FALSE;
    titles.RemoveAll();
    texts.RemoveAll();

    // World transforms work only in the advanced graphics mode.
    const int oldMode = ::SetGraphicsMode(surface.dc, GM_ADVANCED);
    for (int i = 0; i < count; ++i) {
        DOZ_ZevereDocumentDataRecord& record = data[static_cast<unsigned>(i)];
        const long pageIdx = record.getPageIDX();
        // Indexes -1 and 0 stand for no page. Such a record, or one whose object is not a page,
        // still gets an entry, with an empty frame and an empty title, so that later indexes do
        // not shift.
        DOZ_ZevereBasicObject* page =
            docTemplate && pageIdx != -1 && pageIdx != 0 ? docTemplate->getObject(pageIdx) : nullptr;
        if (page && page->getType() != ZEVERE_TYPE_PAGE)
            page = nullptr;

        HGDIOBJ old = ::SelectObject(surface.dc, surface.bitmap);
        DrawFrame(surface.dc);
        if (page) {
            const SizeQde size = record.getSize();
            const ThumbnailFit fit =
                FitThumbnail(static_cast<long>(size.width), static_cast<long>(size.height));
            if (fit.scale > 0.0) {
                XFORM saved = {};
                ::GetWorldTransform(surface.dc, &saved);
                const XFORM place = {static_cast<float>(fit.scale),
                                     0.0f,
                                     0.0f,
                                     static_cast<float>(fit.scale),
                                     static_cast<float>(fit.dx),
                                     static_cast<float>(fit.dy)};
                ::ModifyWorldTransform(surface.dc, &place, MWT_LEFTMULTIPLY);
                if (CQfmDrawEngine* engine = CreateQDE(surface.dc)) {
                    record.draw(*engine);
                    DeleteQDE(engine);
                }
                ::SetWorldTransform(surface.dc, &saved);
            }
        }
        ::SelectObject(surface.dc, old);
        ::ImageList_Add(images.GetSafeHandle(), surface.bitmap, nullptr);
        titles.Add(page ? CString(page->getName().c_str()) : CString());
        texts.Add(CString(record.getMMLText().c_str()));
    }
    ::SetGraphicsMode(surface.dc, oldMode);
    return TRUE;
}
