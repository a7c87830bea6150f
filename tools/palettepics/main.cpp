// palettepics <palettes.qtbs> <output folder>
//
// Reads the palette description, draws every button's picture from its MathML fragment with eqlib,
// and writes the description and the pictures the way the program finds them: <output>/palettes.qtbs
// and the pictures below <output>/images/. Per toolbar: its strips (one picture per real button, side
// by side; the disabled strip greyed, the hot one as the normal one), its carrier icons (drawn from the
// toolbar's first real button) and any picture a button names for itself. Any problem in the
// description, or a fragment eqlib does not import cleanly, stops the build.

#include "PalettePicture.h"

#include <qkernel/DRMessageManager.h>
#include <qkernel/QKToolBarSet.h>
#include <qkernel/QdeStartup.h>

#include <platform/paths.h>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

// Palette button pictures and carrier icons, in pixels.
constexpr int kButtonSize = 24;
constexpr int kIconSize = 16;
// A symbol is drawn at most this much larger than at the formula's regular size, so that the symbols
// of a palette keep one size; a template with place holders grows to fill its picture.
constexpr double kSymbolMaxScale = 1.35;
constexpr double kTemplateMaxScale = 3.5;
constexpr double kIconMaxScale = 1.0;

double MaxScale(const std::wstring& mathml)
{
    const bool placeHolder = mathml.find(L"&#x25A1;") != std::wstring::npos ||
                             mathml.find(L"&#x25a1;") != std::wstring::npos ||
                             mathml.find(L'\x25A1') != std::wstring::npos;
    return placeHolder ? kTemplateMaxScale : kSymbolMaxScale;
}

const std::wstring kToolBarSeparator = L"@t@Separator@";
const std::wstring kButtonSeparator = L"@b@Separator@";
const std::wstring kButtonEmpty = L"@b@Empty@";

std::string Narrow(const std::wstring& text)
{
    return std::string(platform::NativePath(text.c_str()));
}

void Report(const DRMessageManager& messages)
{
    for (long i = 0; i < messages.getCount(); ++i)
        std::cerr << Narrow(messages.getFormatedText(i).GetString()) << "\n";
}

class PictureWriter
{
public:
    explicit PictureWriter(std::filesystem::path images) : m_images(std::move(images)) {}

    // Writes the picture under its name (relative to the images folder, with either separator).
    bool Write(const std::wstring& name, const PalettePicture& picture)
    {
        if (name.empty())
            return true;
        std::wstring relative = name;
        for (wchar_t& c : relative)
            if (c == L'\\')
                c = L'/';
        const std::filesystem::path file = m_images / std::filesystem::path(Narrow(relative));
        std::error_code error;
        std::filesystem::create_directories(file.parent_path(), error);
        if (error || !picture.SavePNG(std::filesystem::path(file).wstring())) {
            std::cerr << "palettepics: cannot write " << file.string() << "\n";
            return false;
        }
        return true;
    }

private:
    std::filesystem::path m_images;
};

bool Fail(const std::string& where, const std::wstring& what)
{
    std::cerr << where << ": " << Narrow(what) << "\n";
    return false;
}

bool DrawToolBar(const std::string& source, const QKToolBar& toolbar, PictureWriter& writer)
{
    const std::string where = source + ": toolbar " + Narrow(toolbar.getName());
    std::vector<const QKToolBarButton*> real;
    for (long i = 0; i < toolbar.getButtonCount(); ++i) {
        const QKToolBarButton* b = toolbar.getButton(i);
        if (b->getName() != kButtonSeparator && b->getName() != kButtonEmpty)
            real.push_back(b);
    }
    if (real.empty())
        return Fail(where, L"has no buttons");
    if (toolbar.getStripFile(QKToolBar::lookNormal).empty())
        return Fail(where, L"names no strip of button pictures");

    // The buttons of a palette share one scale, that at which most of them fit; a larger one is
    // drawn smaller to fit.
    std::vector<double> fits;
    for (const QKToolBarButton* b : real) {
        const std::string at = where + ", button " + Narrow(b->getName());
        if (b->getMathML().empty())
            return Fail(at, L"has no MathML fragment");
        std::wstring error;
        const double fit = PalettePicture(kButtonSize, kButtonSize).Fit(b->getMathML(), error);
        if (fit <= 0)
            return Fail(at, error);
        fits.push_back(fit);
    }
    std::vector<double> sorted = fits;
    std::sort(sorted.begin(), sorted.end());
    const double common = sorted[sorted.size() / 2];

    PalettePicture strip(kButtonSize * static_cast<int>(real.size()), kButtonSize);
    for (size_t k = 0; k < real.size(); ++k) {
        const QKToolBarButton& b = *real[k];
        const std::string at = where + ", button " + Narrow(b.getName());
        PalettePicture picture(kButtonSize, kButtonSize);
        std::wstring error;
        if (!picture.Render(b.getMathML(), std::min(common, MaxScale(b.getMathML())), error))
            return Fail(at, error);
        strip.Paste(picture, kButtonSize * static_cast<int>(k), 0);
        if (!writer.Write(b.getImageFile(), picture))
            return false;
    }
    if (!writer.Write(toolbar.getStripFile(QKToolBar::lookNormal), strip) ||
        !writer.Write(toolbar.getStripFile(QKToolBar::lookHot), strip) ||
        !writer.Write(toolbar.getStripFile(QKToolBar::lookDisabled), strip.Disabled()))
        return false;

    PalettePicture icon(kIconSize, kIconSize);
    std::wstring error;
    if (!icon.Render(real.front()->getMathML(), std::min(kIconMaxScale, MaxScale(real.front()->getMathML())),
                     error))
        return Fail(where + ", icon", error);
    return writer.Write(toolbar.getIconFile(QKToolBar::lookNormal), icon) &&
           writer.Write(toolbar.getIconFile(QKToolBar::lookHot), icon) &&
           writer.Write(toolbar.getIconFile(QKToolBar::lookDisabled), icon.Disabled());
}

bool Run(const std::filesystem::path& description, const std::filesystem::path& output)
{
    // Nothing of an earlier run stays behind a failed one.
    const std::filesystem::path copy = output / "palettes.qtbs";
    const std::filesystem::path images = output / "images";
    std::error_code error;
    std::filesystem::remove(copy, error);
    std::filesystem::remove_all(images, error);
    std::filesystem::create_directories(images, error);
    if (error) {
        std::cerr << "palettepics: cannot make " << images.string() << "\n";
        return false;
    }
    DRMessageManager messages;
    QKToolBarSet set;
    if (set.Load(description.wstring().c_str(), messages, 0) != 0) {
        Report(messages);
        return false;
    }
    PictureWriter writer(images);
    for (long i = 0; i < set.getToolBarCount(); ++i) {
        const QKToolBar& toolbar = *set.getToolBar(i);
        if (toolbar.getName() != kToolBarSeparator && !DrawToolBar(description.string(), toolbar, writer))
            return false;
    }

    std::filesystem::copy_file(description, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error) {
        std::cerr << "palettepics: cannot write " << copy.string() << "\n";
        return false;
    }
    // What the program will read: the copy, with every picture it names present.
    const std::wstring folder = images.wstring() + L"/";
    DRMessageManager check;
    QKToolBarSet written;
    if (written.Load(copy.wstring().c_str(), check, 0, folder.c_str()) != 0) {
        Report(check);
        std::filesystem::remove(copy, error);
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: palettepics <palettes.qtbs> <output folder>\n";
        return 2;
    }
    if (!StartUpQDE(2)) {
        std::cerr << "palettepics: the draw engine does not start\n";
        return 1;
    }
    const bool ok = Run(argv[1], argv[2]);
    ShutDownQDE();
    return ok ? 0 : 1;
}
