#pragma once
// One palette toolbar of a toolbar set: its identifier, its group (one carrier bar per group), name and
// title, whether it takes part at all, the popup layout (rows or columns, 0 when free), the picture
// files (a strip of button images and an icon, each in a normal, hot and disabled look, named relative
// to the images folder), the enabled and visible flags, the carrier command, and its buttons.

#include <qkernel/QKToolBarButton.h>

#include <memory>
#include <string>
#include <vector>

class QKToolBar
{
public:
    enum Look : long
    {
        lookNormal = 0,
        lookHot = 1,
        lookDisabled = 2
    };

    QKToolBar() = default;
    explicit QKToolBar(const std::wstring& name) : m_name(name) {}
    // Copies hold their own buttons.
    QKToolBar(const QKToolBar& other);
    QKToolBar& operator=(const QKToolBar& other);
    ~QKToolBar();

    long getID() const { return m_id; }
    void setID(long id) { m_id = id; }
    // Only toolbars in use are shown.
    BOOL isInUse() const { return m_inUse; }
    void setInUse(BOOL inUse) { m_inUse = inUse ? TRUE : FALSE; }
    long getRows() const { return m_rows; }
    void setRows(long rows) { m_rows = rows; }
    long getColumns() const { return m_columns; }
    void setColumns(long columns) { m_columns = columns; }

    const std::wstring& getName() const { return m_name; }
    void setName(const std::wstring& name) { m_name = name; }
    const std::wstring& getGroup() const { return m_group; }
    void setGroup(const std::wstring& group) { m_group = group; }
    const std::wstring& getTitle() const { return m_title; }
    void setTitle(const std::wstring& title) { m_title = title; }

    // Empty texts for a look that is not one of the three.
    const std::wstring& getStripFile(long look) const;
    void setStripFile(long look, const std::wstring& file);
    const std::wstring& getIconFile(long look) const;
    void setIconFile(long look, const std::wstring& file);

    BYTE getEnabled() const { return m_enabled; }
    void setEnabled(BYTE enabled) { m_enabled = enabled; }
    BYTE getVisible() const { return m_visible; }
    void setVisible(BYTE visible) { m_visible = visible; }
    DWORD getCommand() const { return m_command; }
    void setCommand(DWORD command) { m_command = command; }

    long getButtonCount() const { return static_cast<long>(m_buttons.size()); }
    // Button i, or null when i is not below the count. Buttons keep their address while others are added.
    QKToolBarButton* getButton(long i);
    const QKToolBarButton* getButton(long i) const;
    // The first button at position start or later with that name; -1 when none.
    long findButton(const std::wstring& name, long start = 0) const;
    // Appends a copy and returns it.
    QKToolBarButton* addButton(const QKToolBarButton& button);
    BOOL deleteButton(long i);
    void clearButtons() { m_buttons.clear(); }

private:
    long m_id = 0;
    BOOL m_inUse = TRUE;
    long m_rows = 0;
    long m_columns = 0;
    std::wstring m_name;
    std::wstring m_group;
    std::wstring m_title;
    std::wstring m_strips[3];
    std::wstring m_icons[3];
    BYTE m_enabled = 1;
    BYTE m_visible = 1;
    DWORD m_command = 0;
    std::vector<std::unique_ptr<QKToolBarButton>> m_buttons;
};
