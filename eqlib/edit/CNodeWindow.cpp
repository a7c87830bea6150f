/*
 * Shows one formula tree in a scrolling window and turns keys, mouse actions, clipboard text,
 * drops and menu commands into calls on an EqEditor, which holds the caret and changes the tree.
 * Edits and caret moves end in AfterEdit, which stores the caret in the document, asks for an undo
 * step when something changed, lays out, scrolls and calls the change callback. Undo and redo end
 * in AfterRestore, which takes the caret back from the document. The tree, the document and the
 * undo object are separate pointers that may be null. Formula coordinates and client pixels differ
 * by the scale, the scroll position and a fixed margin.
 */
#include <eqlib/CNodeWindow.h>

#include "EqEditor.h"

#include <eqlib/CEquarionDoc.h>
#include <eqlib/EQUARION__GlobalsStorage.h>

#include <qkernel/QKToolBarSet.h>
#include <qkernel/QdeStartup.h>

#include <afx/CMenu.h>
#include <afx/afxres.h>
#include <platform/clipboard.h>
#include <platform/input.h>
#include <platform/memory.h>
#include <platform/messages.h>
#include <platform/textcodec.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using eqedit::Change;
using eqedit::EqEditor;
using eqedit::Move;

namespace {

// The caret's blink timer.
constexpr UINT_PTR kBlinkTimer = 0x4551;

// Room around the formula, in formula units.
constexpr double kMargin = 4.0;
const COLORREF kSelection = RGB(173, 214, 255);
const COLORREF kNesting = RGB(200, 200, 215);
const COLORREF kCaret = RGB(0, 0, 0);
const COLORREF kReadOnly = RGB(230, 140, 0);

// The mathvariant a token shows without one: a one-letter identifier is italic, everything else upright.
std::wstring DefaultVariant(const CTokenNode& t)
{
    // With the tag mi, "x" gives italic and "sin" gives normal; other tags give normal whatever
    // their length.
    return t.Is(L"mi") && t.GetText().size() == 1 ? L"italic" : L"normal";
}

// Styles that say what kind of token a character is; the others only change its look.
bool StyleSetsKind(long style)
{
    // ApplyUserStyle replaces a token by one with another tag only for these styles.
    return style == EQ_STYLE_TEXT || style == EQ_STYLE_FUNCTION || style == EQ_STYLE_VARIABLE ||
           style == EQ_STYLE_SYMBOL || style == EQ_STYLE_NUMBER;
}

// The MathML written for other programs, in the storage's namespace mode: 0 the MathML namespace as
// the default one, 1 with the prefix mml:, 2 without a namespace declaration.
std::wstring InNamespaceMode(const std::wstring& mathml, DWORD mode)
{
    // The leading space belongs to the match, so that erasing the declaration leaves no gap in the
    // tag. Only this exact spelling is found; text without it passes through with no declaration
    // changed.
    const std::wstring decl = L" xmlns=\"http://www.w3.org/1998/Math/MathML\"";
    std::wstring out = mathml;
    if (mode == 2) {
        if (const size_t at = out.find(decl); at != std::wstring::npos)
            out.erase(at, decl.size());
        return out;
    }
    // Mode 0 and any value other than 1 and 2 hand the text back as it came.
    if (mode != 1)
        return out;
    // Text and attribute values are escaped, so every '<' opens a tag.
    std::wstring prefixed;
    prefixed.reserve(out.size() + out.size() / 8);
    // The prefix goes right after the opening bracket of a start tag. In an end tag the slash is
    // copied first and skipped in the source, so that /mi becomes /mml:mi and not mml:/mi.
    for (size_t i = 0; i < out.size(); ++i) {
        prefixed += out[i];
        if (out[i] == L'<') {
            if (i + 1 < out.size() && out[i + 1] == L'/') {
                prefixed += L'/';
                ++i;
            }
            prefixed += L"mml:";
        }
    }
    // The tags now carry a prefix, so the declaration must bind that prefix instead of the default
    // namespace. The loop left the declaration intact, because it holds no opening bracket.
    if (const size_t at = prefixed.find(decl); at != std::wstring::npos)
        prefixed.replace(at, decl.size(), L" xmlns:mml=\"http://www.w3.org/1998/Math/MathML\"");
    return prefixed;
}

// Six significant digits at most, without trailing zeros: 12.0 gives "12" and 10.5 gives "10.5".
// The longest result of %g fits well within 32 characters.
std::wstring Trimmed(double v)
{
    wchar_t buf[32];
    swprintf(buf, 32, L"%g", v);
    return buf;
}

} // namespace

IMPLEMENT_DYNAMIC(CNodeWindow, CCLScrollWindow)

BEGIN_MESSAGE_MAP(CNodeWindow, CCLScrollWindow)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_KEYDOWN()
ON_WM_CHAR()
ON_WM_GETDLGCODE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_LBUTTONDBLCLK()
ON_WM_MOUSEMOVE()
ON_WM_RBUTTONDOWN()
ON_WM_CONTEXTMENU()
ON_WM_CAPTURECHANGED()
ON_WM_TIMER()
ON_COMMAND(ID_EDIT_UNDO, OnEditUndo)
ON_UPDATE_COMMAND_UI(ID_EDIT_UNDO, OnUpdateEditUndo)
ON_COMMAND(ID_EDIT_REDO, OnEditRedo)
ON_UPDATE_COMMAND_UI(ID_EDIT_REDO, OnUpdateEditRedo)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_UPDATE_COMMAND_UI(ID_EDIT_CUT, OnUpdateEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_COPY, OnUpdateEditCopy)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_COMMAND(ID_EDIT_SELECT_ALL, OnEditSelectAll)
ON_UPDATE_COMMAND_UI(ID_EDIT_SELECT_ALL, OnUpdateEditSelectAll)
ON_COMMAND(EQ_ID_PALETTE_PICK, OnPalettePick)
ON_UPDATE_COMMAND_UI(EQ_ID_PALETTE_PICK, OnUpdatePalettePick)
END_MESSAGE_MAP()

CNodeWindow::CNodeWindow() : m_pEditor(std::make_unique<EqEditor>())
{
    // The editor calls back into this window to style tokens. The captured pointer stays valid
    // because the window owns the editor.
    m_pEditor->m_tokenStyler = [this](CTokenNode& t) { StyleNewToken(t); };
}

// Defined here, where EqEditor is a complete type, as unique_ptr needs to delete it.
CNodeWindow::~CNodeWindow() = default;

BOOL CNodeWindow::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    // Without CS_DBLCLKS Windows would send no double-click messages and OnLButtonDblClk would not
    // run.
    LPCTSTR cls = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_IBEAM));
    return CreateEx(0, cls, L"", dwStyle, rect, pParentWnd, nID);
}

int CNodeWindow::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CCLScrollWindow::OnCreate(lpCreateStruct) == -1)
        return -1;
    // A tree set before the window existed has not been laid out yet, because SetRootNode skips
    // that step without a window handle.
    Relayout();
    return 0;
}

void CNodeWindow::set_cbf(int nKind, EQ_NODEWINDOW_CALLBACK pfn)
{
    // Other kinds are ignored. A null function turns the notification off.
    if (nKind == EQ_CBF_CHANGE)
        m_pfnChange = pfn;
}

void CNodeWindow::SetDocument(CEquarionDoc* pDoc)
{
    m_pDoc = pDoc;
}

void CNodeWindow::SetRootNode(CRootNode* pRoot)
{
    // Only the pointer changes hands here; the former tree is not deleted. The editor must learn
    // of the new tree before anything is laid out or drawn.
    m_pRoot = pRoot;
    m_pEditor->SetRoot(pRoot);
    if (GetSafeHwnd()) {
        Relayout();
        Invalidate(FALSE);
    }
}

void CNodeWindow::InitialUpdate()
{
    if (m_pRoot) {
        m_pEditor->SetRoot(m_pRoot);
        m_pEditor->CaretToEnd();
    }
    // The history is started only while it is empty, so a second call keeps existing steps. The
    // caret is written to the document first, so that it is already there when Init runs.
    if (m_pUndo && m_pUndo->GetUndoCount() == 0) {
        SyncDocState();
        m_pUndo->Init();
    }
    if (GetSafeHwnd()) {
        Relayout();
        Invalidate(FALSE);
    }
}

void CNodeWindow::UpdateAll()
{
    // For changes made to the tree by other code. Unlike AfterEdit, this neither marks the
    // document modified nor asks for an undo step.
    if (m_pRoot) {
        m_pRoot->Invalidate();
        if (m_pRoot->GetSelectInfo().IsEmpty())
            m_pEditor->CaretToEnd();
        else
            m_pEditor->Refit();
    }
    SyncDocState();
    if (GetSafeHwnd()) {
        Relayout();
        EnsureCaretVisible();
        Invalidate(FALSE);
    }
    Notify();
}

void CNodeWindow::GetCaretMessage(CString& text)
{
    text = m_pRoot ? CString(m_pEditor->Describe().c_str()) : CString();
}

// ---- After each edit --------------------------------------------------------------------------------------

void CNodeWindow::SyncDocState()
{
    if (!m_pRoot)
        return;
    // The tree's own selection follows the caret, so that MathML inserted through the tree lands there.
    const eqedit::Row row = eqedit::RowOf(*m_pRoot, m_pEditor->Caret());
    // Begin and end get the same place, so the tree's selection is collapsed even when the editor
    // has a range selected. If the row has no storage, or sub is not negative, the tree's
    // selection keeps its former value, while the caret text below is still saved.
    if (CParentNode* storage = row.Storage(); storage && m_pEditor->Caret().sub < 0) {
        m_pRoot->GetSelectInfo().GetBegin().Set(storage, m_pEditor->Caret().pos);
        m_pRoot->GetSelectInfo().GetEnd().Set(storage, m_pEditor->Caret().pos);
    }
    if (m_pDoc)
        m_pDoc->SetEditState(CString(m_pEditor->SaveCaret().c_str()));
}

// Call it before the editor touches the tree; afterwards the waiting typing and the command's
// change would fall into one step.
void CNodeWindow::BeginCommand()
{
    // A burst of typing whose snapshot is still waiting becomes its own step before a command's change.
    if (m_pUndo && m_pDoc && m_pDoc->HasUnsnappedChange())
        m_pUndo->CheckPoint(TRUE);
}

// The order matters: the change is noted and the caret stored before CheckPoint, because the
// document serializes its edit state along with the MathML. A structure change asks for its step
// at once; other changes pass FALSE and may wait, unless a redo path has to be ended.
void CNodeWindow::AfterEdit(Change change)
{
    if (change != Change::None) {
        if (m_pDoc) {
            m_pDoc->SetModifiedFlag(TRUE);
            m_pDoc->NoteChange();
        }
        SyncDocState();
        // A change after an undo ends the redo path at once: a redo must never throw it away.
        if (m_pUndo)
            m_pUndo->CheckPoint(change == Change::Structure || m_pUndo->CanRedo() ? TRUE : FALSE);
    } else {
        // A caret move updates the stored caret but leaves the modified flag and the undo history
        // alone.
        SyncDocState();
    }
    if (GetSafeHwnd()) {
        Relayout();
        EnsureCaretVisible();
        RestartBlink();
        Invalidate(FALSE);
    }
    Notify();
}

void CNodeWindow::AfterMove()
{
    AfterEdit(Change::None);
}

// Does not go through AfterEdit, since noting a change and taking a snapshot there would turn the
// restored state into a new step.
void CNodeWindow::AfterRestore()
{
    if (!m_pRoot)
        return;
    if (m_pDoc) {
        // Loading the document has put back the edit state that was saved with the formula, so the
        // caret returns to where it was then. The document counts as modified even when undo
        // reaches its first state.
        m_pEditor->RestoreCaret(std::wstring(m_pDoc->GetEditState().GetString()));
        m_pDoc->SetModifiedFlag(TRUE);
    } else {
        m_pEditor->CaretToEnd();
    }
    SyncDocState();
    if (GetSafeHwnd()) {
        Relayout();
        EnsureCaretVisible();
        Invalidate(FALSE);
    }
    Notify();
}

void CNodeWindow::Relayout()
{
    if (!GetSafeHwnd())
        return;
    CSize total(1, 1);
    if (m_pRoot) {
        const SizeQde size = m_pRoot->GetSize();
        // Points to pixels at 96 per inch: a regular size of 12 gives 16.
        const double line = getProjectGlobalsStorage()->getRegularSize() * 96.0 / 72.0;
        // The margin counts on both sides. A width of 50.3 gives 50.3 + 8 + 2 = 60.3, rounded up
        // to 61. The height is at least one regular line, so an empty formula still has room for a
        // caret. The scale is not applied here.
        total.cx = static_cast<int>(std::ceil(size.width + 2 * kMargin + 2));
        total.cy = static_cast<int>(std::ceil(std::max(size.height, line) + 2 * kMargin));
    }
    // This runs after every key and caret move, so the scroll sizes are set again only when the
    // total differs.
    if (total != GetTotalSize())
        SetScrollSizes(MM_TEXT, total, CSize(), CSize());
}

void CNodeWindow::OnSize(UINT nType, int cx, int cy)
{
    CCLScrollWindow::OnSize(nType, cx, cy);
    // A window that was made small and then grown (as an area is when its pair opens) keeps the caret in
    // view, not the place the small window's limits left the view at.
    if (cx > 0 && cy > 0)
        EnsureCaretVisible();
}

void CNodeWindow::EnsureCaretVisible()
{
    if (!m_pRoot || !GetSafeHwnd())
        return;
    double x, top, bottom;
    m_pEditor->CaretBox(x, top, bottom);
    const double s = GetScale();
    CRect client;
    GetClientRect(&client);
    CPoint pos = GetScrollPosition();
    // The same mapping as in OnDraw, without the scroll offset: formula units plus margin, times
    // scale. The bottom edge is rounded up so that no part of the caret is cut off.
    const int cx = static_cast<int>((x + kMargin) * s);
    const int ct = static_cast<int>((top + kMargin) * s);
    const int cb = static_cast<int>(std::ceil((bottom + kMargin) * s));
    // Sideways the view jumps far enough to leave room, so that typing at the edge does not scroll
    // with every character. With a client width of 400 and the view at 0, a caret at 410 moves the
    // view to 110 and appears at 300. Going left, it lands a quarter of the way across, or nearer
    // the edge where the view stops at 0.
    CPoint want = pos;
    if (cx < pos.x)
        want.x = std::max(0, cx - client.Width() / 4);
    else if (cx >= pos.x + client.Width())
        want.x = cx - client.Width() * 3 / 4;
    // Vertically the view moves just as far as needed: with a height of 300, a caret bottom at 330
    // gives 30.
    if (ct < pos.y)
        want.y = ct;
    else if (cb > pos.y + client.Height())
        want.y = cb - client.Height();
    if (want != pos)
        ScrollToPosition(want);
}

void CNodeWindow::Notify()
{
    // The callback receives the top-level window, not this one, and is not called before the
    // window exists.
    if (m_pfnChange && GetSafeHwnd())
        m_pfnChange(GetTopLevelParent());
}

void CNodeWindow::StyleNewToken(CTokenNode& token) const
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    // A style applies only to tokens of its own tag, so a style for identifiers leaves typed
    // digits alone. A variant the token shows anyway is not written, which keeps the MathML short.
    if (const EqTextStyle* style = storage->getStyle(storage->getCurrentUserStyle())) {
        if (!style->variant.empty() && style->tokenTag == token.GetTag() &&
            style->variant != DefaultVariant(token))
            token.Attributes().Set(L"mathvariant", style->variant);
    }
    // At the regular size with no offset the attribute is left out and the token follows its
    // surroundings. Otherwise a size of 14 is written as "14pt".
    if (storage->getCurrentSizeLevel() != EQ_SIZE_REGULAR || storage->getCurrentSizeOffset() != 0.0)
        token.Attributes().Set(L"mathsize", Trimmed(storage->getCurrentSize()) + L"pt");
}

// The inverse of the drawing transform. At scale 2 and scroll position 20, a click at pixel 30
// gives (30 + 20) / 2 - 4 = 21.
void CNodeWindow::ToFormula(CPoint point, double& x, double& y) const
{
    const double s = GetScale();
    const CPoint pos = GetScrollPosition();
    x = (point.x + pos.x) / s - kMargin;
    y = (point.y + pos.y) / s - kMargin;
}

// ---- Drawing ----------------------------------------------------------------------------------------------

void CNodeWindow::OnDraw(CDC* pDC, CRect& rcClient)
{
    if (!m_pRoot)
        return;
    // The tree may have changed since the last call, so the caret is fitted to it first. The size
    // is dropped: the call is there so that the tree is measured before the boxes below are read.
    m_pEditor->Refit();
    m_pRoot->GetSize();
    CQfmDrawEngine* qde = CreateQDE(pDC->GetSafeHdc());
    if (!qde)
        return;
    const double s = GetScale();
    const CPoint pos = GetScrollPosition();
    qde->SaveState();
    // Together these put formula position x at pixel (x + margin) * scale - scroll. The scroll
    // offset is in pixels and so comes before the scaling, the margin is in formula units and
    // comes after it. ToFormula, EnsureCaretVisible and OnContextMenu use the same mapping and
    // must change with it.
    qde->Translate(-pos.x, -pos.y);
    qde->Scale(s, s);
    qde->Translate(kMargin, kMargin);
    const RectQde visible((rcClient.left + pos.x) / s - kMargin, (rcClient.top + pos.y) / s - kMargin,
                          (rcClient.right + pos.x) / s - kMargin, (rcClient.bottom + pos.y) / s - kMargin);
    // Painted before the formula, so that the characters stand on top of the colour.
    BrushQde selection{kSelection, QDE_BS_SOLID};
    for (const eqedit::Extent& e : m_pEditor->SelectionBoxes())
        qde->FillRect(e.left, e.top, e.right - e.left, e.bottom - e.top, &selection);
    if (getProjectGlobalsStorage()->isOption_ShowNesting()) {
        // A thin frame round every part that holds rows of its own.
        PenQde pen{kNesting, QDE_PS_SOLID, 1.0 / s};
        // Walks the tree with its own stack instead of recursion, so nesting depth does not use up
        // the call stack. Tokens are skipped before the cast, because they have no children and
        // are not parent nodes.
        std::vector<CNode*> stack{m_pRoot};
        while (!stack.empty()) {
            CNode* n = stack.back();
            stack.pop_back();
            if (n->GetKind() == EqNodeKind::Token)
                continue;
            if (n->GetKind() == EqNodeKind::Element && eqedit::ChildRowCount(n) > 0) {
                const eqedit::Extent e = eqedit::ExtentOf(n);
                if (e.valid && e.right > e.left)
                    qde->FrameRect(e.left, e.top, e.right - e.left, e.bottom - e.top, &pen);
            }
            auto* p = static_cast<CParentNode*>(n);
            for (long i = 0; i < p->GetChildCount(); ++i)
                stack.push_back(p->GetChild(i));
        }
    }
    m_pRoot->Draw(*qde, PointQde(0, 0), visible);
    if (getProjectGlobalsStorage()->isOption_HighlightReadOnly()) {
        // Parts the caret cannot enter (error boxes, annotations, elements the editor does not know)
        // are framed, so that the user sees why typing does not go into them.
        PenQde frame{kReadOnly, QDE_PS_SOLID, 1.5 / s};
        std::vector<CNode*> stack{m_pRoot};
        while (!stack.empty()) {
            CNode* n = stack.back();
            stack.pop_back();
            if (n->GetKind() == EqNodeKind::Token)
                continue;
            auto* p = static_cast<CParentNode*>(n);
            if (n->GetKind() == EqNodeKind::Element && eqedit::ChildRowCount(n) == 0 &&
                p->GetChildCount() > 0) {
                const eqedit::Extent e = eqedit::ExtentOf(n);
                if (e.valid)
                    qde->FrameRect(e.left, e.top, e.right - e.left, e.bottom - e.top, &frame);
                // Nothing below a framed part is visited, so a read-only part gets one frame and
                // not one for each part inside it.
                continue;
            }
            for (long i = 0; i < p->GetChildCount(); ++i)
                stack.push_back(p->GetChild(i));
        }
    }
    // Drawn last, so that neither the formula nor a frame covers it. A read-only window shows no
    // caret even with the focus.
    if (m_bFocus && m_bCaretOn && !m_bReadOnly) {
        double x, top, bottom;
        m_pEditor->CaretBox(x, top, bottom);
        PenQde pen{kCaret, QDE_PS_SOLID, 1.5 / s};
        qde->Line(x, top, x, bottom, &pen);
    }
    qde->RestoreState();
    DeleteQDE(qde);
}

void CNodeWindow::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    CCLScrollWindow::OnPrepareDC(pDC, pInfo);
}

void CNodeWindow::OnPrint(CDC* pDC, CPrintInfo* pInfo)
{
    // Printed as shown, without caret or selection.
    if (!m_pRoot || !pDC)
        return;
    CQfmDrawEngine* qde = CreateQDE(pDC->GetSafeHdc());
    if (!qde)
        return;
    qde->SetPrinting(true);
    // Prints at scale 1, moved in by the margin. The huge rectangle makes the whole formula count
    // as visible, as there is no scroll window to limit it.
    m_pRoot->Draw(*qde, PointQde(kMargin, kMargin), RectQde(-1e9, -1e9, 1e9, 1e9));
    DeleteQDE(qde);
}

// Nothing to prepare or release: OnPrint creates and deletes its own drawing engine.
void CNodeWindow::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CNodeWindow::OnEndPrinting(CDC*, CPrintInfo*) {}

void CNodeWindow::OnScale(double dScale)
{
    // The scale stays between 1 and 10.
    const double clamped = std::clamp(std::isfinite(dScale) ? dScale : 1.0, 1.0, 10.0);
    // A value out of range, such as 0.5, is replaced by the nearest limit, and this pass does no
    // layout of its own. NaN and both infinities become 1. NaN also enters this branch, because it
    // compares unequal to everything.
    if (clamped != dScale) {
        SetScale(clamped);
        return;
    }
    Relayout();
    EnsureCaretVisible();
}

BOOL CNodeWindow::OnScrollBy(CSize sizeScroll, BOOL bDoScroll)
{
    return CCLScrollWindow::OnScrollBy(sizeScroll, bDoScroll);
}

// ---- Keyboard and mouse -----------------------------------------------------------------------------------

UINT CNodeWindow::OnGetDlgCode()
{
    // In a dialog, Tab, the arrows and Enter would otherwise serve to move between controls and
    // never reach OnKeyDown.
    return DLGC_WANTALLKEYS | DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTTAB;
}

void CNodeWindow::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (!m_pRoot) {
        CCLScrollWindow::OnKeyDown(nChar, nRepCnt, nFlags);
        return;
    }
    // The tree may have been changed from outside since the last call.
    m_pEditor->Refit();
    // If the key comes while the caret is blinked off, it is shown again even when the key does
    // nothing else.
    if (!m_bCaretOn) {
        RestartBlink();
        Invalidate(FALSE);
    }
    const bool shift = ::GetKeyState(VK_SHIFT) < 0;
    const bool ctrl = ::GetKeyState(VK_CONTROL) < 0;
    // With Shift held the window is refreshed even when MoveCaret reports no move, since the
    // selection may be affected.
    auto move = [&](Move m) {
        if (m_pEditor->MoveCaret(m, shift) || shift)
            AfterMove();
    };
    // The argument is evaluated before this test runs, so the editor would already have changed
    // the tree. Callers must therefore check m_bReadOnly themselves before they call an editing
    // method, as the cases below do.
    auto edit = [&](Change c) {
        if (!m_bReadOnly)
            AfterEdit(c);
    };
    switch (nChar) {
    case VK_LEFT:
        move(Move::Left);
        return;
    case VK_RIGHT:
        move(Move::Right);
        return;
    case VK_UP:
        move(Move::Up);
        return;
    case VK_DOWN:
        move(Move::Down);
        return;
    case VK_HOME:
        move(ctrl ? Move::First : Move::Home);
        return;
    case VK_END:
        move(ctrl ? Move::Last : Move::End);
        return;
    // Tab is used up even when there is no placeholder to go to, so the base class does not see
    // it.
    case VK_TAB:
        if (m_pEditor->NextPlaceHolder(shift))
            AfterMove();
        return;
    case VK_BACK:
        if (!m_bReadOnly)
            edit(m_pEditor->Backspace());
        return;
    // Shift with Delete cuts, and Ctrl or Shift with Insert copies or pastes. Cut and Paste check
    // for a read-only window themselves.
    case VK_DELETE:
        if (shift)
            Cut();
        else if (!m_bReadOnly)
            edit(m_pEditor->Delete());
        return;
    case VK_RETURN:
        if (!m_bReadOnly)
            edit(m_pEditor->NewLine());
        return;
    case VK_INSERT:
        if (ctrl)
            Copy();
        else if (shift)
            Paste();
        return;
    default:
        break;
    }
    // Ctrl together with Alt is how Windows reports AltGr, which types characters on many
    // keyboards, so it must not trigger a shortcut.
    if (ctrl && !(::GetKeyState(VK_MENU) < 0)) {
        switch (nChar) {
        case 'Z':
            Undo();
            return;
        case 'Y':
            Redo();
            return;
        case 'X':
            Cut();
            return;
        case 'C':
            Copy();
            return;
        case 'V':
            Paste();
            return;
        case 'A':
            SelectAll();
            return;
        default:
            break;
        }
    }
    CCLScrollWindow::OnKeyDown(nChar, nRepCnt, nFlags);
}

void CNodeWindow::OnChar(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    // Backspace, Tab and Enter also arrive here as control characters after OnKeyDown has handled
    // them; letting them through would act on them twice. Ctrl with Backspace sends 0x7F.
    if (!m_pRoot || m_bReadOnly || nChar < 0x20 || nChar == 0x7F)
        return;
    // The tree may have been changed from outside since the last call.
    m_pEditor->Refit();
    // Ctrl with a letter is a shortcut, handled as its key goes down.
    if (::GetKeyState(VK_CONTROL) < 0 && !(::GetKeyState(VK_MENU) < 0))
        return;
    // A held key may arrive as one message with a count; zero is treated as one. Each character
    // that changes something gets its own AfterEdit. If three repeats all change nothing, only the
    // last one calls it, so the window is still refreshed once.
    for (UINT i = 0; i < std::max(1U, nRepCnt); ++i) {
        const Change c = m_pEditor->TypeChar(static_cast<wchar_t>(nChar));
        if (c != Change::None || i + 1 == std::max(1U, nRepCnt))
            AfterEdit(c);
    }
}

void CNodeWindow::OnSetFocus(CWnd* pOldWnd)
{
    CCLScrollWindow::OnSetFocus(pOldWnd);
    // Set before RestartBlink, which starts the timer only while the window has the focus.
    m_bFocus = TRUE;
    RestartBlink();
    Invalidate(FALSE);
    Notify();
}

void CNodeWindow::OnKillFocus(CWnd* pNewWnd)
{
    CCLScrollWindow::OnKillFocus(pNewWnd);
    m_bFocus = FALSE;
    // Without the focus OnDraw leaves the caret out, so there is nothing to blink.
    KillTimer(kBlinkTimer);
    Invalidate(FALSE);
}

void CNodeWindow::RestartBlink()
{
    // The caret shows at once after every key and blinks while the window waits.
    m_bCaretOn = TRUE;
    // Windows returns INFINITE when the caret is not to blink; the upper bound catches that, no
    // timer is started here and the caret stays on. Setting a timer with the same number replaces
    // the running one, so each key starts a full interval.
    const UINT blink = ::GetCaretBlinkTime();
    if (m_bFocus && GetSafeHwnd() && blink > 0 && blink < 10000)
        SetTimer(kBlinkTimer, blink, nullptr);
}

void CNodeWindow::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent != kBlinkTimer) {
        CCLScrollWindow::OnTimer(nIDEvent);
        return;
    }
    m_bCaretOn = !m_bCaretOn;
    // The caret is part of the drawing, not a system caret, so each blink asks for a repaint.
    Invalidate(FALSE);
}

void CNodeWindow::OnLButtonDown(UINT nFlags, CPoint point)
{
    SetFocus();
    if (!m_pRoot)
        return;
    double x, y;
    ToFormula(point, x, y);
    // Hit testing needs current positions, so the tree is measured and the caret fitted before the
    // click is looked up.
    m_pRoot->GetSize();
    m_pEditor->Refit();
    m_pEditor->SetCaret(m_pEditor->HitTest(x, y), (nFlags & MK_SHIFT) != 0);
    // With the capture, mouse moves keep arriving when the pointer leaves the window during a
    // drag.
    SetCapture();
    m_bDragging = TRUE;
    AfterMove();
}

void CNodeWindow::OnMouseMove(UINT nFlags, CPoint point)
{
    if (!m_bDragging || !m_pRoot)
        return;
    double x, y;
    ToFormula(point, x, y);
    const eqedit::Place before = m_pEditor->Caret();
    m_pEditor->SetCaret(m_pEditor->HitTest(x, y), true);
    // Moves that stay at the same place are dropped, which saves a repaint and a notification for
    // each of them.
    if (!(before == m_pEditor->Caret()))
        AfterMove();
}

void CNodeWindow::OnLButtonUp(UINT nFlags, CPoint point)
{
    if (m_bDragging) {
        // Cleared before the release, which itself sends OnCaptureChanged. The capture is given
        // back only if this window still holds it.
        m_bDragging = FALSE;
        if (GetCapture() == this)
            ReleaseCapture();
    }
}

void CNodeWindow::OnCaptureChanged(CWnd* pWnd)
{
    // When another window takes the capture, no button release may come here, so the drag ends
    // now.
    m_bDragging = FALSE;
    CCLScrollWindow::OnCaptureChanged(pWnd);
}

void CNodeWindow::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (!m_pRoot)
        return;
    double x, y;
    ToFormula(point, x, y);
    // No capture is taken, so moving the mouse after a double-click does not change the selected
    // item.
    m_pEditor->SelectItemAt(x, y);
    AfterMove();
}

void CNodeWindow::OnRButtonDown(UINT nFlags, CPoint point)
{
    // The context menu message follows when the button is released, so focus and caret are in
    // place before the menu opens.
    SetFocus();
    if (!m_pRoot)
        return;
    double x, y;
    ToFormula(point, x, y);
    // A click inside the selection keeps it for the menu's commands.
    for (const eqedit::Extent& e : m_pEditor->SelectionBoxes())
        if (x >= e.left && x <= e.right && y >= e.top && y <= e.bottom)
            return;
    m_pEditor->SetCaret(m_pEditor->HitTest(x, y), false);
    AfterMove();
}

void CNodeWindow::OnContextMenu(CWnd* pWnd, CPoint pos)
{
    if (!m_nContextMenuID)
        return;
    CMenu menu;
    if (!menu.LoadMenu(m_nContextMenuID))
        return;
    // A menu resource loads as a menu bar; the popup is its first entry.
    CMenu* popup = menu.GetSubMenu(0);
    if (!popup)
        return;
    // Windows sends -1, -1 when the menu was opened with a key. The place just under the caret is
    // worked out in client pixels and then turned into screen coordinates, as TrackPopupMenu
    // expects.
    if (pos.x == -1 && pos.y == -1) {
        // From the keyboard: at the caret.
        double x, top, bottom;
        m_pEditor->CaretBox(x, top, bottom);
        const double s = GetScale();
        const CPoint sp = GetScrollPosition();
        pos = CPoint(static_cast<int>((x + kMargin) * s) - sp.x,
                     static_cast<int>((bottom + kMargin) * s) - sp.y);
        ClientToScreen(&pos);
    }
    // The chosen command is sent to this owner, which by default is the window itself.
    CWnd* owner = m_pContextMenuOwner ? m_pContextMenuOwner : this;
    popup->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pos.x, pos.y, owner->GetSafeHwnd());
}

// ---- Editing calls ----------------------------------------------------------------------------------------

BOOL CNodeWindow::TypeText(const wchar_t* text)
{
    if (!m_pRoot || m_bReadOnly || !text)
        return FALSE;
    // The tree may have been changed from outside since the last call.
    m_pEditor->Refit();
    const Change c = m_pEditor->TypeText(text);
    AfterEdit(c);
    return c != Change::None;
}

BOOL CNodeWindow::InsertMathML(const wchar_t* mathml, BOOL bWrapSelection)
{
    if (!m_pRoot || m_bReadOnly || !mathml)
        return FALSE;
    // The tree may have been changed from outside since the last call.
    m_pEditor->Refit();
    // InsertMathML, Paste, Cut and OnDrop keep the same order: waiting typing is closed off, the
    // editor changes the tree, then AfterEdit records the result.
    BeginCommand();
    const Change c = m_pEditor->InsertFragment(mathml, bWrapSelection != FALSE);
    AfterEdit(c);
    return c != Change::None;
}

UINT CNodeWindow::GetMathMLClipboardFormat()
{
    // Registering the same name gives the same number in every program of the session, which is
    // how others find the data.
    static const UINT format = ::RegisterClipboardFormat(L"MathML");
    return format;
}

BOOL CNodeWindow::Copy()
{
    if (!m_pRoot)
        return FALSE;
    m_pEditor->Refit();
    const std::wstring text = InNamespaceMode(
        m_pEditor->SelectionMathML(), getProjectGlobalsStorage()->getCurrentEquarionState_TranslatePref());
    // The clipboard is emptied only once there is something to put on it, so copying nothing keeps
    // its former content.
    if (text.empty() || !::OpenClipboard(GetSafeHwnd()))
        return FALSE;
    ::EmptyClipboard();
    const std::string utf8 = platform::Utf8FromWide(text);
    // The MathML format gets UTF-8 bytes with a closing zero. Once SetClipboardData has accepted a
    // block it belongs to the system, so it must not be freed here.
    if (HGLOBAL bytes = ::GlobalAlloc(GMEM_MOVEABLE, utf8.size() + 1)) {
        std::memcpy(::GlobalLock(bytes), utf8.c_str(), utf8.size() + 1);
        ::GlobalUnlock(bytes);
        ::SetClipboardData(GetMathMLClipboardFormat(), bytes);
    }
    // The same text for programs that know only plain text. The size is in bytes: 10 characters
    // take (10 + 1) * 2 = 22.
    if (HGLOBAL wide = ::GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t))) {
        std::memcpy(::GlobalLock(wide), text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        ::GlobalUnlock(wide);
        ::SetClipboardData(CF_UNICODETEXT, wide);
    }
    ::CloseClipboard();
    return TRUE;
}

BOOL CNodeWindow::Cut()
{
    // Copy stands last, so the clipboard is touched only when there is something to cut, and
    // nothing is deleted if it reports failure.
    if (!m_pRoot || m_bReadOnly || !m_pEditor->HasSelection() || !Copy())
        return FALSE;
    BeginCommand();
    AfterEdit(m_pEditor->DeleteSelection());
    return TRUE;
}

BOOL CNodeWindow::ReadClipboardText(CString& text) const
{
    text.Empty();
    if (!::OpenClipboard(GetSafeHwnd()))
        return FALSE;
    BOOL found = FALSE;
    if (HANDLE data = ::GetClipboardData(GetMathMLClipboardFormat())) {
        const SIZE_T size = ::GlobalSize(data);
        const char* bytes = static_cast<const char*>(::GlobalLock(data));
        if (bytes) {
            // The block can be larger than the text and need not end in a zero, so reading stops
            // at the first zero or at the end of the block.
            const size_t len = strnlen(bytes, size);
            text = CString(platform::WideFromUtf8(std::string_view(bytes, len)).c_str());
            found = TRUE;
        }
        ::GlobalUnlock(data);
    }
    // Plain text is a fallback for when no MathML could be read. The handles belong to the
    // clipboard, so they are unlocked but not freed.
    if (!found)
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            const SIZE_T size = ::GlobalSize(data) / sizeof(wchar_t);
            const wchar_t* chars = static_cast<const wchar_t*>(::GlobalLock(data));
            if (chars) {
                size_t len = 0;
                while (len < size && chars[len])
                    ++len;
                text = CString(chars, static_cast<int>(len));
                found = TRUE;
            }
            ::GlobalUnlock(data);
        }
    ::CloseClipboard();
    return found;
}

BOOL CNodeWindow::CanPaste() const
{
    // CF_TEXT counts too, because Windows converts it to CF_UNICODETEXT when that is asked for.
    return ::IsClipboardFormatAvailable(GetMathMLClipboardFormat()) ||
           ::IsClipboardFormatAvailable(CF_UNICODETEXT) || ::IsClipboardFormatAvailable(CF_TEXT);
}

BOOL CNodeWindow::Paste()
{
    if (!m_pRoot || m_bReadOnly)
        return FALSE;
    // The tree may have been changed from outside since the last call.
    m_pEditor->Refit();
    CString text;
    // The text can be found and still be empty; either way the tree and the history stay
    // untouched.
    if (!ReadClipboardText(text) || text.IsEmpty())
        return FALSE;
    BeginCommand();
    const Change c = m_pEditor->InsertText(std::wstring(text.GetString()));
    AfterEdit(c);
    return c != Change::None;
}

void CNodeWindow::SelectAll()
{
    if (!m_pRoot)
        return;
    m_pEditor->SelectAll();
    AfterMove();
}

BOOL CNodeWindow::HasSelection() const
{
    return m_pRoot && m_pEditor->HasSelection();
}

CString CNodeWindow::GetSelectionMathML()
{
    return m_pRoot ? CString(m_pEditor->SelectionMathML().c_str()) : CString();
}

BOOL CNodeWindow::CanUndo() const
{
    // A change still waiting for its snapshot counts as well; otherwise undo would stay disabled
    // right after the first typed character.
    return m_pUndo && !m_bReadOnly && (m_pUndo->CanUndo() || (m_pDoc && m_pDoc->HasUnsnappedChange()));
}

BOOL CNodeWindow::CanRedo() const
{
    return m_pUndo && !m_bReadOnly && m_pUndo->CanRedo();
}

BOOL CNodeWindow::Undo()
{
    if (!CanUndo())
        return FALSE;
    // A change still waiting for its snapshot is taken first, so that undo takes it back.
    if (m_pDoc && m_pDoc->HasUnsnappedChange())
        m_pUndo->CheckPoint(TRUE);
    const BOOL done = m_pUndo->Undo();
    // Undo rebuilds the tree by loading the document, so the editor is fitted to the new tree
    // before AfterRestore sets the saved caret.
    if (m_pRoot)
        m_pEditor->Refit();
    AfterRestore();
    return done;
}

BOOL CNodeWindow::Redo()
{
    if (!CanRedo())
        return FALSE;
    // Needs no snapshot first, unlike Undo: while a redo is possible AfterEdit takes each change
    // at once, which ends the redo path.
    const BOOL done = m_pUndo->Redo();
    if (m_pRoot)
        m_pEditor->Refit();
    AfterRestore();
    return done;
}

// ---- Commands ---------------------------------------------------------------------------------------------

BOOL CNodeWindow::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // Only the window's own commands: the formula document is no file of the user's, so the file
    // commands of its document class must never reach it from here.
    return CCLScrollWindow::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

void CNodeWindow::OnEditUndo()
{
    Undo();
}

void CNodeWindow::OnUpdateEditUndo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanUndo());
}

void CNodeWindow::OnEditRedo()
{
    Redo();
}

void CNodeWindow::OnUpdateEditRedo(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(CanRedo());
}

void CNodeWindow::OnEditCut()
{
    Cut();
}

void CNodeWindow::OnUpdateEditCut(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(!m_bReadOnly && HasSelection());
}

void CNodeWindow::OnEditCopy()
{
    Copy();
}

void CNodeWindow::OnUpdateEditCopy(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(HasSelection());
}

void CNodeWindow::OnEditPaste()
{
    Paste();
}

void CNodeWindow::OnUpdateEditPaste(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pRoot && !m_bReadOnly && CanPaste());
}

void CNodeWindow::OnEditSelectAll()
{
    SelectAll();
}

void CNodeWindow::OnUpdateEditSelectAll(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pRoot && !m_pRoot->IsEmpty());
}

void CNodeWindow::OnPalettePick()
{
    QKToolBarSet* set = getProjectGlobalsStorage()->getCurrentToolBarSet();
    const QKToolBarButton* button = set ? set->getCurrentButton() : nullptr;
    if (!button || button->getMathML().empty())
        return;
    // TRUE asks the editor to wrap the selection in the picked template.
    InsertMathML(button->getMathML().c_str(), TRUE);
}

void CNodeWindow::OnUpdatePalettePick(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(m_pRoot && !m_bReadOnly);
}

// ---- Drag and drop ----------------------------------------------------------------------------------------

DROPEFFECT CNodeWindow::OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point)
{
    return OnDragOver(pDataObject, dwKeyState, point);
}

DROPEFFECT CNodeWindow::OnDragOver(COleDataObject* pDataObject, DWORD, CPoint)
{
    if (!m_pRoot || m_bReadOnly || !pDataObject)
        return DROPEFFECT_NONE;
    // Copy is the one effect offered, so the source is not asked to remove what was dragged.
    if (pDataObject->IsDataAvailable(static_cast<CLIPFORMAT>(GetMathMLClipboardFormat())) ||
        pDataObject->IsDataAvailable(CF_UNICODETEXT) || pDataObject->IsDataAvailable(CF_TEXT))
        return DROPEFFECT_COPY;
    return DROPEFFECT_NONE;
}

void CNodeWindow::OnDragLeave() {}

DROPEFFECT CNodeWindow::OnDragScroll(DWORD, CPoint)
{
    return DROPEFFECT_SCROLL;
}

BOOL CNodeWindow::OnDrop(COleDataObject* pDataObject, DROPEFFECT, CPoint point)
{
    if (!m_pRoot || m_bReadOnly || !pDataObject)
        return FALSE;
    std::wstring text;
    // MathML is preferred; Unicode text is read only if the object gives no MathML block. Unlike
    // clipboard handles, a block from GetGlobalData belongs to the caller and is freed here.
    if (HGLOBAL data = pDataObject->GetGlobalData(static_cast<CLIPFORMAT>(GetMathMLClipboardFormat()))) {
        const char* bytes = static_cast<const char*>(::GlobalLock(data));
        if (bytes)
            text = platform::WideFromUtf8(std::string_view(bytes, strnlen(bytes, ::GlobalSize(data))));
        ::GlobalUnlock(data);
        ::GlobalFree(data);
    } else if (HGLOBAL wide = pDataObject->GetGlobalData(CF_UNICODETEXT)) {
        const wchar_t* chars = static_cast<const wchar_t*>(::GlobalLock(wide));
        const size_t size = ::GlobalSize(wide) / sizeof(wchar_t);
        size_t len = 0;
        while (chars && len < size && chars[len])
            ++len;
        if (chars)
            text.assign(chars, len);
        ::GlobalUnlock(wide);
        ::GlobalFree(wide);
    }
    if (text.empty())
        return FALSE;
    double x, y;
    ToFormula(point, x, y);
    // Measured first, so that the drop point is looked up against current positions. The caret
    // moves there without a selection, so the dropped text is inserted and replaces nothing.
    m_pRoot->GetSize();
    m_pEditor->SetCaret(m_pEditor->HitTest(x, y), false);
    BeginCommand();
    const Change c = m_pEditor->InsertText(text);
    AfterEdit(c);
    return c != Change::None;
}

// ---- Styles and sizes -------------------------------------------------------------------------------------

void CNodeWindow::ApplyUserStyle()
{
    // Without a selection nothing changes here; the current style then shows only in new tokens,
    // through StyleNewToken.
    if (!m_pRoot || m_bReadOnly || !m_pEditor->HasSelection())
        return;
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    const long index = storage->getCurrentUserStyle();
    const EqTextStyle* style = storage->getStyle(index);
    BeginCommand();
    // For each selected token the function returns a replacement, or null when the token stays and
    // only its attributes changed.
    const bool changed =
        m_pEditor->ForSelectedTokens([style, index](CTokenNode& t) -> std::unique_ptr<CNode> {
            // With no style at the current index, the explicit variant is taken off and the token
            // returns to its default look.
            if (!style) {
                t.Attributes().Remove(L"mathvariant");
                return nullptr;
            }
            std::unique_ptr<CTokenNode> repl;
            CTokenNode* target = &t;
            // A tag cannot be changed in place, so a new token takes over the text and the
            // attributes, size included.
            if (StyleSetsKind(index) && !style->tokenTag.empty() && style->tokenTag != t.GetTag()) {
                repl = std::make_unique<CTokenNode>(style->tokenTag, t.GetText());
                repl->Attributes() = t.Attributes();
                target = repl.get();
            }
            // Compared with the target and not the old token, because the default depends on the
            // tag. For "x" the variant normal must be written on an mi, which is italic by
            // default, but is dropped on an mtext, which is upright anyway.
            if (style->variant.empty() || style->variant == DefaultVariant(*target))
                target->Attributes().Remove(L"mathvariant");
            else
                target->Attributes().Set(L"mathvariant", style->variant);
            return repl;
        });
    AfterEdit(changed ? Change::Structure : Change::None);
}

void CNodeWindow::ApplySizeLevel(int nLevel)
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    storage->setCurrentSizeLevel(nLevel);
    // Zero leaves the offset as it is and skips the range check; the call then gives the selection
    // the size of the new level.
    ApplySizeOffset(0.0);
}

void CNodeWindow::ApplySizeOffset(double dPoints)
{
    EQUARION__GlobalsStorage* storage = getProjectGlobalsStorage();
    // The step adds to the current offset. From 143 points a step of 2 would give 145, beyond the
    // limit, so the call ends with storage and selection unchanged.
    if (dPoints != 0.0) {
        if (!CanApplySize(storage->getCurrentSize() + dPoints))
            return;
        storage->setCurrentSizeOffset(storage->getCurrentSizeOffset() + dPoints);
    }
    if (!m_pRoot || m_bReadOnly || !m_pEditor->HasSelection())
        return;
    // At the regular size the attribute is removed rather than written, matching what
    // StyleNewToken does for new tokens.
    const bool regular =
        storage->getCurrentSizeLevel() == EQ_SIZE_REGULAR && storage->getCurrentSizeOffset() == 0.0;
    const std::wstring size = Trimmed(storage->getCurrentSize()) + L"pt";
    BeginCommand();
    const bool changed = m_pEditor->ForSelectedTokens([&](CTokenNode& t) -> std::unique_ptr<CNode> {
        if (regular)
            t.Attributes().Remove(L"mathsize");
        else
            t.Attributes().Set(L"mathsize", size);
        return nullptr;
    });
    AfterEdit(changed ? Change::Structure : Change::None);
}

BOOL CNodeWindow::CanApplySize(double dPoints) const
{
    // Both limits are allowed. NaN and infinity are refused.
    return std::isfinite(dPoints) && dPoints >= 2.0 && dPoints <= 144.0;
}
