#pragma once
// Undo and redo for any framework document by whole-state snapshots: the document's Serialize writes
// its state into a memory file, undoing reads an older one back. A change reported with
// CheckPoint(FALSE) becomes a snapshot one second after the last such report, so that a burst of
// keystrokes is one step.
//
// A snapshot that cannot be written or read (the document's Serialize throws) is reported as a failed
// step: CheckPoint, Undo and Redo then return FALSE and the lists stay as they were.

#include <afx/CDocument.h>
#include <afx/CMemFile.h>
#include <afx/CObList.h>

class CUndoRedo
{
public:
    CUndoRedo(CDocument* pDoc, long nUndoLevels, long nGrowBytes);
    ~CUndoRedo();
    CUndoRedo(const CUndoRedo&) = delete;
    CUndoRedo& operator=(const CUndoRedo&) = delete;

    // Clear, then the current state as the one snapshot.
    BOOL Init();
    void Clear();
    // bNow FALSE: (re)starts the one-second timer, FALSE. bNow TRUE: a snapshot at once, TRUE (FALSE
    // when it could not be taken).
    BOOL CheckPoint(BOOL bNow);
    // TRUE when a step was made; FALSE when there was none to make or it failed.
    BOOL Undo();
    BOOL Redo();
    BOOL CanUndo() const { return m_listUndo.GetCount() > 1; }
    BOOL CanRedo() const { return m_listRedo.GetCount() > 0; }
    long GetUndoCount() const { return static_cast<long>(m_listUndo.GetCount()); }
    long GetRedoCount() const { return static_cast<long>(m_listRedo.GetCount()); }
    long GetUndoLevels() const { return m_nUndoLevels; }
    void SetUndoLevels(long n) { m_nUndoLevels = n < 1 ? 1 : n; }

protected:
    void AddUndo(CMemFile* pFile);
    void AddRedo(CMemFile* pFile);
    void ClearUndoList();
    void ClearRedoList();
    // FALSE when the document could not be written or read.
    BOOL Store(CMemFile* pFile);
    BOOL Load(CMemFile* pFile);
    void SetTimer();
    void KillTimer();
    BOOL UpdateTickCount(BOOL bForce);
    CMemFile* GetLastUndoFile() const;

private:
    static void CALLBACK OnTimer(HWND hwnd, UINT message, UINT_PTR idEvent, DWORD time);

    CDocument* m_pDoc;
    CObList m_listUndo;
    CObList m_listRedo;
    UINT m_nGrowBytes;
    long m_nUndoLevels;
    DWORD m_dwLastTick = 0;
    UINT m_nDelay = 1000;
    UINT_PTR m_nTimerID = 0;
};
