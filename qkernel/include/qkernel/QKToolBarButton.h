#pragma once
// One button of a palette toolbar: its name (or one of the markers "@b@Separator@" and "@b@Empty@"),
// its tool tip, the MathML fragment it inserts, an optional picture of its own, the enabled and visible
// flags the palette shows, and the command the palette gave it.

#include <platform/wintypes.h>

#include <string>

class QKToolBarButton
{
public:
    QKToolBarButton() = default;
    explicit QKToolBarButton(const std::wstring& name) : m_name(name) {}

    const std::wstring& getName() const { return m_name; }
    void setName(const std::wstring& name) { m_name = name; }
    const std::wstring& getTip() const { return m_tip; }
    void setTip(const std::wstring& tip) { m_tip = tip; }
    const std::wstring& getMathML() const { return m_mathml; }
    void setMathML(const std::wstring& mathml) { m_mathml = mathml; }
    // Relative to the images folder.
    const std::wstring& getImageFile() const { return m_image; }
    void setImageFile(const std::wstring& file) { m_image = file; }

    BYTE getEnabled() const { return m_enabled; }
    void setEnabled(BYTE enabled) { m_enabled = enabled; }
    BYTE getVisible() const { return m_visible; }
    void setVisible(BYTE visible) { m_visible = visible; }

    DWORD getCommand() const { return m_command; }
    void setCommand(DWORD command) { m_command = command; }

private:
    std::wstring m_name;
    std::wstring m_tip;
    std::wstring m_mathml;
    std::wstring m_image;
    BYTE m_enabled = 1;
    BYTE m_visible = 1;
    DWORD m_command = 0;
};
