#pragma once
// A place in a formula tree (a parent node and a gap between its children), and the selection: two
// such places. Empty means "nowhere".

class CNode;

class SelectNode
{
public:
    void SetEmpty() noexcept
    {
        m_node = nullptr;
        m_position = -1;
    }
    bool IsEmpty() const noexcept { return m_node == nullptr; }
    // The gap before child position of node (position = child count: after the last child).
    void Set(CNode* node, long position) noexcept
    {
        m_node = node;
        m_position = node ? position : -1;
    }
    CNode* GetNode() const noexcept { return m_node; }
    long GetPosition() const noexcept { return m_position; }

private:
    CNode* m_node = nullptr;
    long m_position = -1;
};

class SelectInfo
{
public:
    SelectNode& GetBegin() noexcept { return m_begin; }
    SelectNode& GetEnd() noexcept { return m_end; }
    const SelectNode& GetBegin() const noexcept { return m_begin; }
    const SelectNode& GetEnd() const noexcept { return m_end; }
    void SetEmpty() noexcept
    {
        m_begin.SetEmpty();
        m_end.SetEmpty();
    }
    bool IsEmpty() const noexcept { return m_begin.IsEmpty(); }

private:
    SelectNode m_begin;
    SelectNode m_end;
};
