/*
 * Returns the emulated devices, DOS files and heap to their starting state, and drops the command
 * line and loaded menu, so hosts must set those two after this call.
 */
#include "platform/machine.h"

#include "platform/command_line.h"
#include "platform/console.h"
#include "platform/dos_file.h"
#include "platform/heap.h"
#include "platform/keyboard_bios.h"
#include "platform/loaded_menu.h"
#include "platform/printer.h"
#include "platform/screen_kind_port.h"
#include "platform/vga_ports.h"
#include "platform/video_memory.h"

namespace pc {

void ResetMachine(Adapter adapter) {
  ResetVideoMemory();
  SetAdapter(adapter);
  ResetVideoBios();
  ResetVgaPorts();
  ResetScreenKindPort();
  ResetKeyboard();
  ResetConsole();
  ResetDosFiles();
  ResetPrinter();
  // Pointers from an earlier HeapAllocate are dead after this.
  ResetHeap();
  SetCommandLine({});
  SetLoadedMenu(std::nullopt);
}

}  // namespace pc
