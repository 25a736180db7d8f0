/*
 * Implements the game's waiting loop on the tick counter.
 */
#include "game/Delay.h"
#include "platform/forms/Forms.h"
#include "platform/os/Kernel32.h"

void Delay(SmallInt Milliseconds, Byte Pump) {
    const DWORD Start = GetTickCount();
    Integer Elapsed;
    do {
        Elapsed = static_cast<Integer>(static_cast<int32_t>(GetTickCount() - Start));
        if (Pump == 1 && Application != nullptr) {
            // Blocking for no longer than the time left keeps the wait from overshooting; once no
            // time is left, pending messages are handled without blocking.
            Integer Left = Milliseconds - Elapsed;
            if (Left > 0)
                Application->WaitMessages(Left);
            else
                Application->ProcessMessages();
        }
    } while (Elapsed < Milliseconds);
}
