#pragma once
// Message-order tables for window tests. A test declares the messages its windows must receive for an
// operation; windows of the recording class note what arrives; Check compares the two and names the
// first difference.
//
//   MessageSequence& seq = MessageSequence::Get();
//   seq.Start();
//   ShowWindow(hwnd, SW_SHOW);
//   EXPECT_TRUE(seq.Check("ShowWindow", {{WM_SHOWWINDOW, sent | wparam, TRUE}, ...}));

#include <platform/winuser.h>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace msgseq {

enum Flag : unsigned
{
    sent = 1,       // called directly, not taken from the queue
    posted = 2,     // taken from the queue by the loop
    defwinproc = 4, // arrived while a default window procedure ran
    wparam = 8,     // wParam must match
    lparam = 16,    // lParam must match
    optional = 32,  // may be missing
};

struct Expected
{
    UINT message;
    unsigned flags = sent;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    const char* window = nullptr; // a name given with Name(); null: any window
};

struct Recorded
{
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    bool posted;
    bool defwinproc;
};

// A window's own answer to a message; nullopt hands it on to the default procedure.
using Handler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

class MessageSequence
{
public:
    static MessageSequence& Get();

    // The class whose windows record: registered once, with a background brush and CS_DBLCLKS.
    static LPCWSTR ClassName();
    static LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The default window procedure, with what it sends marked as defwinproc.
    static LRESULT DefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // What the recording procedure does, with another default procedure (the frame's or a child's of
    // the multiple-document interface, say) in place of DefWindowProc.
    using DefaultProc = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
    static LRESULT Dispatch(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, const DefaultProc& def);

    void Start();
    void Stop() { m_recording = false; }
    void Clear() { m_messages.clear(); }
    void Record(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    void Name(HWND hwnd, const std::string& name) { m_names[hwnd] = name; }
    void Ignore(std::initializer_list<UINT> messages);
    void Unignore(std::initializer_list<UINT> messages);
    void SetHandler(HWND hwnd, Handler handler)
    {
        if (handler)
            m_handlers[hwnd] = std::move(handler);
        else
            m_handlers.erase(hwnd);
    }
    void Forget(HWND hwnd);

    const std::vector<Recorded>& Messages() const { return m_messages; }
    int Count(UINT message, HWND hwnd = nullptr) const;
    // Compares what was recorded since Start with the table, then starts again.
    testing::AssertionResult Check(const char* operation, const std::vector<Expected>& expected);

    static std::string MessageName(UINT message);

private:
    MessageSequence();
    std::string Describe(const Recorded& r) const;
    std::string Describe(const Expected& e) const;

    bool m_recording = false;
    int m_defDepth = 0;
    std::vector<Recorded> m_messages;
    std::map<HWND, std::string> m_names;
    std::map<HWND, Handler> m_handlers;
    std::set<UINT> m_ignored;
};

} // namespace msgseq
