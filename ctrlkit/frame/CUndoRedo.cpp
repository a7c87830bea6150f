/*
 * Undo and redo through whole-document snapshots: the document is serialized into memory files
 * kept on two lists, newest at the head. The head of the undo list stands for the current state,
 * so Undo moves it to the redo list and loads the one beneath, and Redo moves it back. CheckPoint
 * takes a snapshot at once or puts it off with a thread timer, whose callback finds its object
 * through a map shared by all instances. The lists own their snapshots.
 */
#include <ctrlkit/CUndoRedo.h>

#include <afx/CArchive.h>
#include <afx/CException.h>
#include <afx/CView.h>
#include <platform/messages.h>
#include <platform/system.h>

#include <map>

namespace {

// Thread timer id -> its object, while the timer is pending.
std::map<UINT_PTR, CUndoRedo*>& Timers()
{
    static std::map<UINT_PTR, CUndoRedo*> timers;
    return timers;
}

CMemFile* Snapshot(CObject* object)
{
    return static_cast<CMemFile*>(object);
}

} // namespace

CUndoRedo::CUndoRedo(CDocument* pDoc, long nUndoLevels, long nGrowBytes)
    : m_pDoc(pDoc), m_listUndo(10), m_listRedo(10), m_nGrowBytes(static_cast<UINT>(nGrowBytes)),
      m_nUndoLevels(nUndoLevels)
{
}

CUndoRedo::~CUndoRedo()
{
    // The timer goes first, or its callback could reach a destroyed object through the map.
    KillTimer();
    ClearUndoList();
    ClearRedoList();
}

BOOL CUndoRedo::Init()
{
    Clear();
    CMemFile* file = new CMemFile(m_nGrowBytes);
    if (!Store(file)) {
        delete file;
        return FALSE;
    }
    AddUndo(file);
    return UpdateTickCount(TRUE);
}

void CUndoRedo::Clear()
{
    KillTimer();
    ClearUndoList();
    ClearRedoList();
}

BOOL CUndoRedo::CheckPoint(BOOL bNow)
{
    KillTimer();
    // Each delayed call restarts the wait, so a burst of edits ends in one snapshot. FALSE here
    // means none was taken yet.
    if (!bNow) {
        SetTimer();
        return FALSE;
    }
    CMemFile* file = new CMemFile(m_nGrowBytes);
    if (!Store(file)) {
        delete file;
        return FALSE;
    }
    AddUndo(file);
    // A new state makes the redo steps void; a failed store above leaves them usable.
    ClearRedoList();
    return TRUE;
}

BOOL CUndoRedo::Undo()
{
    // With undo list C, B, A from the head, C goes to redo and B is loaded; a lone A has nothing
    // older to return to.
    if (m_listUndo.GetCount() < 2)
        return FALSE;
    KillTimer();
    CMemFile* current = Snapshot(m_listUndo.RemoveHead());
    // Changes since the last snapshot become the redo step.
    if (!Store(current)) {
        m_listUndo.AddHead(current);
        return FALSE;
    }
    m_listRedo.AddHead(current);
    if (!Load(GetLastUndoFile())) {
        // Back to the state the document had: the step did not happen.
        m_listUndo.AddHead(m_listRedo.RemoveHead());
        Load(current);
        return FALSE;
    }
    return TRUE;
}

BOOL CUndoRedo::Redo()
{
    if (m_listRedo.IsEmpty())
        return FALSE;
    KillTimer();
    // Stays on the redo list until it is loaded, so a failure loses no step.
    CMemFile* next = Snapshot(m_listRedo.GetHead());
    if (!Load(next)) {
        Load(GetLastUndoFile());
        return FALSE;
    }
    m_listRedo.RemoveHead();
    AddUndo(next);
    return TRUE;
}

void CUndoRedo::AddUndo(CMemFile* pFile)
{
    // Trims before adding: with 3 levels the list grows to 4, the current state plus three steps,
    // and then drops its oldest for each new one.
    if (m_listUndo.GetCount() > m_nUndoLevels)
        delete Snapshot(m_listUndo.RemoveTail());
    if (pFile)
        m_listUndo.AddHead(pFile);
}

void CUndoRedo::AddRedo(CMemFile* pFile)
{
    if (pFile)
        m_listRedo.AddHead(pFile);
}

void CUndoRedo::ClearUndoList()
{
    while (!m_listUndo.IsEmpty())
        delete Snapshot(m_listUndo.RemoveHead());
}

void CUndoRedo::ClearRedoList()
{
    while (!m_listRedo.IsEmpty())
        delete Snapshot(m_listRedo.RemoveHead());
}

BOOL CUndoRedo::Store(CMemFile* pFile)
{
    if (!m_pDoc || !pFile)
        return FALSE;
    pFile->SeekToBegin();
    // A re-used snapshot must not keep bytes of its older, longer state.
    pFile->SetLength(0);
    CArchive ar(pFile, CArchive::store, 4096);
    TRY
    {
        m_pDoc->Serialize(ar);
        ar.Close();
    }
    CATCH_ALL(e)
    {
        // Abort closes the archive without flushing, so its destructor does not write and throw
        // again.
        ar.Abort();
        return FALSE;
    }
    END_CATCH_ALL
    return TRUE;
}

BOOL CUndoRedo::Load(CMemFile* pFile)
{
    if (!m_pDoc || !pFile)
        return FALSE;
    pFile->SeekToBegin();
    CArchive ar(pFile, CArchive::load, 4096);
    TRY
    {
        m_pDoc->Serialize(ar);
        ar.Close();
    }
    CATCH_ALL(e)
    {
        ar.Abort();
        return FALSE;
    }
    END_CATCH_ALL
    POSITION pos = m_pDoc->GetFirstViewPosition();
    while (pos)
        m_pDoc->GetNextView(pos)->OnInitialUpdate();
    return TRUE;
}

void CUndoRedo::SetTimer()
{
    auto& timers = Timers();
    auto found = timers.find(m_nTimerID);
    if (m_nTimerID != 0 && found != timers.end() && found->second == this)
        return;
    // Without a window the system picks the id; 0 means failure, and then nothing is registered.
    m_nTimerID = ::SetTimer(nullptr, 0, m_nDelay, &CUndoRedo::OnTimer);
    if (m_nTimerID != 0)
        timers[m_nTimerID] = this;
}

void CUndoRedo::KillTimer()
{
    auto& timers = Timers();
    auto found = timers.find(m_nTimerID);
    // The id may since belong to another object's timer: only this object's own entry is ended.
    if (m_nTimerID != 0 && found != timers.end() && found->second == this) {
        ::KillTimer(nullptr, m_nTimerID);
        timers.erase(found);
    }
    m_nTimerID = 0;
}

BOOL CUndoRedo::UpdateTickCount(BOOL bForce)
{
    const DWORD now = ::GetTickCount();
    if (m_dwLastTick == 0)
        m_dwLastTick = now;
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10 gives
    // 32.
    if (!bForce && now - m_dwLastTick <= m_nDelay)
        return FALSE;
    m_dwLastTick = now;
    return TRUE;
}

CMemFile* CUndoRedo::GetLastUndoFile() const
{
    return m_listUndo.IsEmpty() ? nullptr : Snapshot(m_listUndo.GetHead());
}

void CALLBACK CUndoRedo::OnTimer(HWND, UINT, UINT_PTR idEvent, DWORD)
{
    auto& timers = Timers();
    auto found = timers.find(idEvent);
    if (found == timers.end())
        return;
    // Kills the timer first, so that each fires once; a failed snapshot is only a step not taken.
    found->second->CheckPoint(TRUE);
}
