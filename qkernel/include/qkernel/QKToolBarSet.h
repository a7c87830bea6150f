#pragma once
// A palette toolbar set: toolbars in order, and the toolbar and button the user picked last. A set is
// built from a text description (the format is described beside its reader and in data/toolbars/).

#include <qkernel/QKToolBar.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class DRMessageManager;

class QKToolBarSet
{
public:
    QKToolBarSet() = default;
    // Copies hold their own toolbars.
    QKToolBarSet(const QKToolBarSet& other);
    QKToolBarSet& operator=(const QKToolBarSet& other);
    QKToolBarSet(QKToolBarSet&& other) noexcept = default;
    QKToolBarSet& operator=(QKToolBarSet&& other) noexcept = default;
    ~QKToolBarSet();

    long getToolBarCount() const { return static_cast<long>(m_toolbars.size()); }
    // Toolbar i, or null when i is not below the count. Toolbars keep their address while others are
    // added.
    QKToolBar* getToolBar(long i);
    const QKToolBar* getToolBar(long i) const;
    // The first toolbar with that identifier or name; null when none.
    QKToolBar* getToolBarByID(long id);
    QKToolBar* getToolBarByName(const std::wstring& name);
    // Appends a copy and returns it.
    QKToolBar* addToolBar(const QKToolBar& toolbar);
    BOOL deleteToolBar(long i);
    // Removes every toolbar and forgets the pick.
    void clear();

    // The pick: the identifier of the toolbar and the index of the button within it; -1 when none.
    long getCurrentToolBarID() const { return m_currentToolBarID; }
    void setCurrentToolBarID(long id) { m_currentToolBarID = id; }
    long getCurrentButtonIndex() const { return m_currentButton; }
    void setCurrentButtonIndex(long index) { m_currentButton = index; }
    // The picked toolbar and button, null when the pick names none.
    QKToolBar* getCurrentToolBar();
    QKToolBarButton* getCurrentButton();

    // Builds the set from a description file, or from its text (UTF-8) with the name to report it by.
    // Returns 0 on success; otherwise -1 with one message per problem at the given level, each with the
    // file and its line (-1 for the file as a whole), and the set unchanged. With an images folder (which
    // ends with its separator; names are appended to it as they stand) every picture file named must
    // exist there.
    int Load(const wchar_t* path, DRMessageManager& messages, long level,
             const wchar_t* imagesFolder = nullptr);
    int LoadText(const wchar_t* sourceName, std::string_view text, DRMessageManager& messages, long level,
                 const wchar_t* imagesFolder = nullptr);

private:
    std::vector<std::unique_ptr<QKToolBar>> m_toolbars;
    long m_currentToolBarID = -1;
    long m_currentButton = -1;
};
