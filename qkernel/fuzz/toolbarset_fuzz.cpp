// Fuzzes the reader of palette toolbar-set descriptions (UTF-8 text). Besides crashes, sanitizer findings
// and slow inputs it checks that a refused description leaves the set empty with a message, and that
// every toolbar read can be found by its name and copied.

#include <qkernel/DRMessageManager.h>
#include <qkernel/QKToolBarSet.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void Require(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    QKToolBarSet set;
    DRMessageManager messages;
    const int result = set.LoadText(L"fuzz.qtbs", text, messages, 0);
    for (long i = 0; i < messages.getCount(); ++i)
        (void)messages.getFormatedText(i);
    if (result != 0) {
        Require(result == -1 && messages.getCount() > 0 && set.getToolBarCount() == 0);
        return 0;
    }
    long buttons = 0;
    for (long i = 0; i < set.getToolBarCount(); ++i) {
        QKToolBar* toolbar = set.getToolBar(i);
        Require(toolbar != nullptr && set.getToolBarByName(toolbar->getName()) != nullptr);
        buttons += toolbar->getButtonCount();
    }
    const QKToolBarSet copy(set);
    Require(copy.getToolBarCount() == set.getToolBarCount());
    long copied = 0;
    for (long i = 0; i < copy.getToolBarCount(); ++i)
        copied += copy.getToolBar(i)->getButtonCount();
    Require(copied == buttons);
    return 0;
}
