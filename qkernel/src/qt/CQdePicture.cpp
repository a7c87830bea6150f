/*
 * Answers size, resolution and path from a picture that is looked up by path in a shared cache.
 * With a null or empty path m_impl stays null, and the getters then return 0 or an empty string.
 */
#include <qkernel/CQdePicture.h>

#include "QdePictureCache.h"

CQdePicture::CQdePicture() = default;

CQdePicture::CQdePicture(const wchar_t* path)
{
    if (!path || !*path)
        return;
    m_impl = qde::SharedPicture(path, m_status);
}

CQdePicture::~CQdePicture() = default;
CQdePicture::CQdePicture(const CQdePicture&) = default;
CQdePicture& CQdePicture::operator=(const CQdePicture&) = default;

int CQdePicture::GetWidth() const
{
    return m_impl ? m_impl->image.width() : 0;
}

int CQdePicture::GetHeight() const
{
    return m_impl ? m_impl->image.height() : 0;
}

const std::wstring& CQdePicture::GetPath() const
{
    // Static, because the reference returned must outlive the call.
    static const std::wstring none;
    return m_impl ? m_impl->path : none;
}

double CQdePicture::GetDpiX() const
{
    return m_impl ? m_impl->dpiX : 0.0;
}

double CQdePicture::GetDpiY() const
{
    return m_impl ? m_impl->dpiY : 0.0;
}

void CQdePicture::ClearCache()
{
    qde::ClearPictureCache();
}
