#pragma once
// Reads a toolbar set description into a set. See QKToolBarSetReader.cpp for the format.

#include <qkernel/DRMessageManager.h>
#include <qkernel/QKToolBarSet.h>

#include <string>
#include <string_view>
#include <vector>

struct QKToolBarSetKeyword;

class QKToolBarSetReader
{
public:
    QKToolBarSetReader(std::wstring source, const wchar_t* imagesFolder, DRMessageManager& messages,
                       long level);

    // True when the whole description was read without a problem; out is then the set it describes.
    // Otherwise every problem has been added to the messages and out must not be used.
    bool ReadFile(QKToolBarSet& out);
    bool Read(std::string_view text, QKToolBarSet& out);

private:
    void report(long line, const std::wstring& text, const std::wstring& argument = std::wstring());
    bool readLine(long line, const std::wstring& keyword, const std::wstring& value);
    void startToolBar(long line, const std::wstring& name);
    void startButton(long line, const std::wstring& name);
    void finishToolBar();
    void setField(long line, const QKToolBarSetKeyword& keyword, const std::wstring& value);
    bool checkFile(long line, const std::wstring& keyword, const std::wstring& file);
    void assignIdentifiers();

    std::wstring m_source;
    std::wstring m_imagesFolder;
    bool m_checkImages;
    DRMessageManager& m_messages;
    long m_level;
    long m_firstMessage;

    QKToolBarSet* m_set = nullptr;
    QKToolBar* m_toolbar = nullptr;
    QKToolBarButton* m_button = nullptr;
    long m_toolbarLine = 0;
    bool m_hasGroup = false;
    bool m_buttonsReported = false;
    bool m_tooManyToolBars = false; // reading stops there
    std::vector<std::wstring> m_toolbarFields; // given in the current toolbar
    std::vector<std::wstring> m_buttonFields;  // given in the current button
    std::vector<long> m_idLines;               // per toolbar: line of its explicit id, 0 for none
    std::vector<long> m_toolbarLines;          // per toolbar: line of its "toolbar" keyword
};
