#pragma once
// For the printing tests: a temporary folder for the PDF files, and the files read back through the
// PDF tools (page count and sizes, text, and a page rendered to pixels).

#include <platform/gdidc.h>
#include <platform/gdidraw.h>
#include <platform/gdiobjects.h>
#include <platform/printing.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// A fresh folder, removed with everything in it.
class PrintFolder
{
public:
    PrintFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quiltra-print-XXXXXX").string();
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~PrintFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    PrintFolder(const PrintFolder&) = delete;
    PrintFolder& operator=(const PrintFolder&) = delete;

    std::filesystem::path Path(const std::string& name) const { return m_path / name; }
    std::wstring WidePath(const std::string& name) const { return Path(name).wstring(); }
    // Names of everything in the folder.
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        return names;
    }

private:
    std::filesystem::path m_path;
};

// The standard output of a command, empty when it failed.
inline std::string RunTool(const std::string& command)
{
    std::string output;
    if (FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            output.append(buffer, n);
        if (::pclose(pipe) != 0)
            output.clear();
    }
    return output;
}

inline std::string Quoted(const std::filesystem::path& path)
{
    return "'" + path.string() + "'";
}

inline int PdfPageCount(const std::filesystem::path& file)
{
    std::istringstream info(RunTool("pdfinfo " + Quoted(file)));
    for (std::string line; std::getline(info, line);)
        if (line.rfind("Pages:", 0) == 0)
            return std::atoi(line.c_str() + 6);
    return -1;
}

// A page's media box in points (width, height).
struct PdfSize
{
    double width = 0, height = 0;
};
inline PdfSize PdfPageSize(const std::filesystem::path& file, int page)
{
    const std::string p = std::to_string(page);
    std::istringstream info(RunTool("pdfinfo -f " + p + " -l " + p + " " + Quoted(file)));
    PdfSize size;
    for (std::string line; std::getline(info, line);) {
        const auto at = line.find("size:");
        if (line.rfind("Page", 0) == 0 && at != std::string::npos) {
            std::sscanf(line.c_str() + at + 5, " %lf x %lf", &size.width, &size.height);
            break;
        }
    }
    return size;
}

inline std::string PdfText(const std::filesystem::path& file, int page)
{
    const std::string p = std::to_string(page);
    return RunTool("pdftotext -f " + p + " -l " + p + " " + Quoted(file) + " -");
}

// A page rendered at `dpi`, as RGB pixels.
class RenderedPage
{
public:
    RenderedPage(const std::filesystem::path& file, int page, int dpi) : m_dpi(dpi)
    {
        const std::string p = std::to_string(page);
        const std::filesystem::path prefix = file.parent_path() / ("render-" + p);
        RunTool("pdftoppm -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " -singlefile " +
                Quoted(file) + " " + Quoted(prefix));
        std::ifstream in(prefix.string() + ".ppm", std::ios::binary);
        std::string magic;
        int maxValue = 0;
        in >> magic >> m_width >> m_height >> maxValue;
        in.get();
        if (magic != "P6" || maxValue != 255)
            m_width = m_height = 0;
        m_pixels.resize(static_cast<size_t>(m_width) * m_height * 3);
        in.read(reinterpret_cast<char*>(m_pixels.data()), static_cast<std::streamsize>(m_pixels.size()));
        std::filesystem::remove(prefix.string() + ".ppm");
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    COLORREF At(int x, int y) const
    {
        const size_t i = (static_cast<size_t>(y) * m_width + x) * 3;
        return RGB(m_pixels[i], m_pixels[i + 1], m_pixels[i + 2]);
    }
    // The pixel at a position in millimetres from the sheet's top-left corner.
    COLORREF AtMm(double x, double y) const { return At(Pixel(x), Pixel(y)); }
    int Pixel(double mm) const { return static_cast<int>(std::floor(mm * m_dpi / 25.4)); }
    double Mm(int pixel) const { return (pixel + 0.5) * 25.4 / m_dpi; }

private:
    int m_dpi;
    int m_width = 0, m_height = 0;
    std::vector<unsigned char> m_pixels;
};

// Whether two colours are alike within `tolerance` on each channel (renderers smooth edges).
inline bool Near(COLORREF a, COLORREF b, int tolerance = 40)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= tolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= tolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= tolerance;
}

// Device pixels of a printer DC for a length in millimetres.
inline int DevicePixels(HDC printer, double mm, int axis = LOGPIXELSX)
{
    return static_cast<int>(std::lround(mm * GetDeviceCaps(printer, axis) / 25.4));
}

// A device mode that asks for a paper and orientation.
inline DEVMODE PaperMode(short paper, short orientation = DMORIENT_PORTRAIT)
{
    DEVMODE mode{};
    mode.dmSize = sizeof(DEVMODE);
    mode.dmFields = DM_PAPERSIZE | DM_ORIENTATION;
    mode.dmPaperSize = paper;
    mode.dmOrientation = orientation;
    return mode;
}

// A PDF printer DC that prints into `file`.
inline HDC PdfPrinter(const std::wstring& file, const DEVMODE* mode = nullptr)
{
    return CreateDC(nullptr, L"PDF", file.c_str(), mode);
}

// Starts a document and its first page.
inline bool StartDocument(HDC dc, const wchar_t* name = L"Test document", const wchar_t* output = nullptr)
{
    DOCINFO info{};
    info.cbSize = sizeof info;
    info.lpszDocName = name;
    info.lpszOutput = output;
    return StartDoc(dc, &info) > 0 && StartPage(dc) > 0;
}
