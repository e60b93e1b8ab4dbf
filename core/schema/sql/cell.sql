-- Tables of the cell-data database Data/CellData.mdb, shared by the link
-- program (which appends rows) and the laboratory program (which reads,
-- marks and deletes them). "Values" is a reserved word: always quoted.

CREATE TABLE CellData (
  ID        INTEGER PRIMARY KEY AUTOINCREMENT,
  SampleNo  VARCHAR(50) COLLATE NOCASE,
  "Values"  LONGTEXT COLLATE NOCASE,
  Cap_Date  DATETIME,
  Cap_Time  DATETIME,
  CellType  VARCHAR(10) COLLATE NOCASE,
  Captured  BOOLEAN DEFAULT 0
);

CREATE INDEX CellDataByDate ON CellData (Cap_Date);

CREATE TABLE Settings (
  CellType     VARCHAR(10) COLLATE NOCASE,
  portno       INTEGER,
  Baudrate     VARCHAR(10) COLLATE NOCASE,
  parity       VARCHAR(10) COLLATE NOCASE,
  databits     VARCHAR(5) COLLATE NOCASE,
  stopbits     VARCHAR(5) COLLATE NOCASE,
  FlowControls INTEGER
);

INSERT INTO Settings (CellType, portno, Baudrate, parity, databits, stopbits, FlowControls)
VALUES ('M60', 1, '9600', 'None', '8', '1', 0);
