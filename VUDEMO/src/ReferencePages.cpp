// SPDX-License-Identifier: MIT
// PageEleven to PageThirteen: the reference of constants, procedures and
// functions, and the closing credit box.
#include "Demo.h"

namespace vudemo {

namespace {

struct Line {
  BYTE row;
  const char* text;
};

void WriteLines(std::initializer_list<Line> lines) {
  for (const Line& line : lines) VuWrite(line.row, 6, 0x1E, line.text);
}

void ReferenceFrame(int page) {
  SetCursor(CursorOff);  // the mode set at the end of the font page showed it
  PageFrame(page);
}

}  // namespace

void PageEleven() {
  ReferenceFrame(11);
  VuWriteC(8, MidCol, SameAttr, "Attributes :");
  WriteLines({
      {9, "Black      = $00     DarkGray      = $08    BlackBG     = $00"},
      {10, "Blue       = $01     LightBlue     = $09    BlueBG      = $10"},
      {11, "Green      = $02     LightGreen    = $0A    GreenBG     = $20"},
      {12, "Cyan       = $03     LightCyan     = $0B    CyanBG      = $30"},
      {13, "Red        = $04     LightRed      = $0C    RedBG       = $40"},
      {14, "Magenta    = $05     LightMagenta  = $0D    MagentaBG   = $50"},
      {15, "Brown      = $06     Yellow        = $0E    BrownBG     = $60"},
      {16, "LightGray  = $07     White         = $0F    LightGrayBG = $70"},
      {17, "Blink      = $80     SameAttr      = -1"},
  });
  VuWriteC(18, MidCol, SameAttr, "Border types :");
  WriteLines({
      {19, "NoBorder  = 0        SingleBorder = 1       DoubleBorder = 2"},
      {20, "DTopSSide = 3        STopDSide    = 4"},
  });
  VuWriteC(21, MidCol, SameAttr, "Text fonts :");
  // The values SetFont takes: NormalFont is 2, EGA43Font is 1.
  WriteLines({{22, "NormalFont = 2       EGA43Font    = 1"}});
  PressAnyKey(CRTRows);
}

void PageTwelve() {
  ReferenceFrame(12);
  WriteLines({
      {7, "GoToRC(Row,Col : BYTE);             EosToRC(Row,Col : BYTE);"},
      {8, "GoToEos;                            VuInit;"},
      {9, "SetCursor(Cursor : WORD);           GetCursor(VAR Cursor : WORD);"},
      {10, "VuWrite(Row,Col:BYTE; Attr:INTEGER; S:STRING);"},
      {11, "VuWriteEos(Attr:INTEGER; S:STRING);"},
      {12, "VuAttr(Row,Col,Rows,Cols,Attr:BYTE);"},
      {13, "VuFill(Row,Col,Rows,Cols,Attr:BYTE; C:CHAR);"},
      {14, "VuScrollUp(Row,Col,Rows,Cols,BlankAttr:BYTE);"},
      {15, "VuScrollDown(Row,Col,Rows,Cols,BlankAttr:BYTE);"},
      {16, "VuStoreToMem(Row,Col,Rows,Cols:BYTE; Dest);"},
      {17, "VuStoreToScr(Row,Col,Rows,Cols:BYTE; Source);"},
      {18, "Box(Row,Col,Rows,Cols,Attr,Border:BYTE; Fill:CHAR);"},
      {19, "Explode(Row,Col,Rows,Cols,Attr,Border:BYTE);"},
      {20, "AddShadow(Row,Col,Rows,Cols:BYTE);"},
      {21, "GetFont(VAR CRTRows : BYTE);"},
      {22, "SetFont(Font : BYTE);"},
      {23, "SetVideoMode(VideoMode : BYTE);"},
  });
  PressAnyKey(CRTRows);
}

void PageThirteen() {
  ReferenceFrame(13);
  WriteLines({
      {7, "EosCol : BYTE"},
      {8, "EosRow : BYTE"},
      {9, "VuReadAttr(Row,Col : BYTE) : BYTE;"},
      {10, "VuReadChar(Row,Col : BYTE) : CHAR;"},
      {11, "ShadowAttr(Attr : BYTE) : BYTE;"},
      {12, "GetVideoMode : BYTE"},
      {13, "VuDelay(MS : REAL);"},
      {14, "VuReadKey(VAR Fk:BOOLEAN) : CHAR"},
  });
  Explode(17, 10, 4, 60, 0x0E, SingleBorder);
  AddShadow(17, 10, 4, 60);
  const BYTE Centre = Byte(CRTCols / 2);
  VuWriteC(18, Centre, 0x0F, "Written by the Cellvane Toolbox developers");
  VuWriteC(19, Centre, 0x0F, "Free to copy and share - no rights reserved");
  PressAnyKey(CRTRows);
}

}  // namespace vudemo
