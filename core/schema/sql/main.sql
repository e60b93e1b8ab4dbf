-- Tables of the main database Data.mdb.
-- Column order is fixed: several screens insert whole rows by position.
-- Type names: VARCHAR(n) COLLATE NOCASE text, LONGTEXT COLLATE NOCASE memo,
-- INTEGER whole, DOUBLE amount, DATETIME date (ISO text), BOOLEAN yes/no,
-- INTEGER PRIMARY KEY AUTOINCREMENT counter, LONGBLOB picture.

-- Settings and administration ------------------------------------------------

CREATE TABLE MasterList (
  FldName   VARCHAR(50) COLLATE NOCASE,
  Fldvalue  VARCHAR(10) COLLATE NOCASE,
  Authority INTEGER
);

CREATE TABLE CounterProfile (
  CounterName  VARCHAR(30) COLLATE NOCASE,
  CounterValue INTEGER,
  Prefix       VARCHAR(20) COLLATE NOCASE,
  formatStr    VARCHAR(20) COLLATE NOCASE
);

CREATE TABLE UserInfo (
  UserCode VARCHAR(20) COLLATE NOCASE,
  Pass     VARCHAR(128) COLLATE NOCASE
);

CREATE TABLE Authority (
  FirmName   VARCHAR(50) COLLATE NOCASE,
  UserCode   VARCHAR(20) COLLATE NOCASE,
  ModuleName VARCHAR(50) COLLATE NOCASE,
  SNo        INTEGER,
  MnuType    INTEGER
);

CREATE TABLE Help (
  frmName VARCHAR(50) COLLATE NOCASE,
  Ctlname VARCHAR(50) COLLATE NOCASE,
  Sql     LONGTEXT COLLATE NOCASE
);

CREATE TABLE Tabsetting (
  FrmName        VARCHAR(50) COLLATE NOCASE,
  ControlCaption VARCHAR(50) COLLATE NOCASE,
  TabOrder       INTEGER
);

CREATE TABLE Sqldump (
  SqlStr LONGTEXT COLLATE NOCASE
);

CREATE TABLE reminder (
  ReminderID INTEGER PRIMARY KEY AUTOINCREMENT,
  Dated      DATETIME,
  Timed      INTEGER,
  msgFrom    VARCHAR(20) COLLATE NOCASE,
  msgTo      VARCHAR(20) COLLATE NOCASE,
  Subject    VARCHAR(100) COLLATE NOCASE,
  Reminder   LONGTEXT COLLATE NOCASE
);

CREATE TABLE Owner (
  CCode      VARCHAR(10) COLLATE NOCASE DEFAULT 'C01',
  Owner      VARCHAR(100) COLLATE NOCASE,
  OwnDegree  VARCHAR(100) COLLATE NOCASE,
  OwnDegree2 VARCHAR(100) COLLATE NOCASE,
  OwnAdd1    VARCHAR(100) COLLATE NOCASE,
  OwnAdd2    VARCHAR(100) COLLATE NOCASE,
  OwnAdd3    VARCHAR(100) COLLATE NOCASE,
  OwnAdd4    VARCHAR(100) COLLATE NOCASE,
  OwnAdd5    VARCHAR(100) COLLATE NOCASE,
  OwnAdd6    VARCHAR(100) COLLATE NOCASE,
  OwnAdd7    VARCHAR(100) COLLATE NOCASE,
  OwnTimings VARCHAR(100) COLLATE NOCASE,
  OwnPhone1  VARCHAR(30) COLLATE NOCASE,
  OwnPhone2  VARCHAR(30) COLLATE NOCASE,
  OwnPhone3  VARCHAR(30) COLLATE NOCASE,
  OwnPhone4  VARCHAR(30) COLLATE NOCASE,
  OwnMobile  VARCHAR(30) COLLATE NOCASE,
  OwnFax     VARCHAR(30) COLLATE NOCASE,
  OwnEMail   VARCHAR(100) COLLATE NOCASE,
  FirmName   VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE OwnerSetup (
  Serial INTEGER,
  Label  VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE ReportPageSetup (
  TopMargin        VARCHAR(5) COLLATE NOCASE,
  Dated            VARCHAR(30) COLLATE NOCASE,
  PosDated         INTEGER,
  RegNo            VARCHAR(30) COLLATE NOCASE,
  PosRegNo         INTEGER,
  PatientName      VARCHAR(30) COLLATE NOCASE,
  PosPatientName   INTEGER,
  AgeSex           VARCHAR(30) COLLATE NOCASE,
  PosAgeSex        INTEGER,
  Doctor           VARCHAR(30) COLLATE NOCASE,
  PosDoctor        INTEGER,
  Sample           VARCHAR(30) COLLATE NOCASE,
  PosSample        INTEGER,
  Centre           VARCHAR(30) COLLATE NOCASE,
  PosCentre        INTEGER,
  TakenFrom        VARCHAR(30) COLLATE NOCASE,
  PosTakenFrom     INTEGER,
  Investigation    VARCHAR(30) COLLATE NOCASE,
  Result           VARCHAR(30) COLLATE NOCASE,
  Unit             VARCHAR(30) COLLATE NOCASE,
  Normal           VARCHAR(30) COLLATE NOCASE,
  EndOfReport      VARCHAR(100) COLLATE NOCASE,
  LeftSign1        VARCHAR(50) COLLATE NOCASE,
  LeftSign2        VARCHAR(50) COLLATE NOCASE,
  CenterSign1      VARCHAR(50) COLLATE NOCASE,
  CenterSign2      VARCHAR(50) COLLATE NOCASE,
  RightSign1       VARCHAR(50) COLLATE NOCASE,
  RightSign2       VARCHAR(50) COLLATE NOCASE,
  BottomMargin     INTEGER,
  Header           LONGTEXT COLLATE NOCASE,
  IsHeaderPrint    INTEGER,
  Footer           LONGTEXT COLLATE NOCASE,
  IsFooterPrint    INTEGER,
  Signature        LONGBLOB,
  IsSignaturePrint INTEGER,
  IsPrintPageNo    INTEGER,
  CCode            VARCHAR(10) COLLATE NOCASE DEFAULT 'C01'
);

CREATE TABLE T1 (
  TestCode VARCHAR(20) COLLATE NOCASE,
  RegNo    LONGTEXT COLLATE NOCASE
);

CREATE TABLE Prefix (
  Prefix VARCHAR(20) COLLATE NOCASE,
  Sex    VARCHAR(1) COLLATE NOCASE
);

-- Catalogue --------------------------------------------------------------------

CREATE TABLE Dept (
  DeptID   VARCHAR(10) COLLATE NOCASE,
  DeptName VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE Test (
  DeptID           VARCHAR(10) COLLATE NOCASE,
  TestID           INTEGER,
  TestCode         VARCHAR(20) COLLATE NOCASE,
  TestName         VARCHAR(100) COLLATE NOCASE,
  TestInitial      VARCHAR(20) COLLATE NOCASE,
  Rate             DOUBLE,
  ResultPass       LONGTEXT COLLATE NOCASE,
  ResultFail       VARCHAR(100) COLLATE NOCASE,
  ReportDays       INTEGER,
  TestType         INTEGER,
  GroupID          INTEGER,
  PrintRefValue    VARCHAR(3) COLLATE NOCASE,
  PrintSeprate     VARCHAR(3) COLLATE NOCASE,
  PrintProfileName VARCHAR(3) COLLATE NOCASE
);

CREATE TABLE TestItem (
  TestID        INTEGER,
  TestCode      VARCHAR(20) COLLATE NOCASE,
  ItemOrder     INTEGER,
  Item          VARCHAR(100) COLLATE NOCASE,
  TestValue     LONGTEXT COLLATE NOCASE,
  Unit          VARCHAR(30) COLLATE NOCASE,
  NormalDefault VARCHAR(100) COLLATE NOCASE,
  NormalQuater  VARCHAR(100) COLLATE NOCASE,
  Normal1       VARCHAR(100) COLLATE NOCASE,
  Normal6       VARCHAR(100) COLLATE NOCASE,
  Normal12      VARCHAR(100) COLLATE NOCASE,
  NormalMale    VARCHAR(100) COLLATE NOCASE,
  NormalFemale  VARCHAR(100) COLLATE NOCASE,
  Formula       VARCHAR(255) COLLATE NOCASE,
  Comment       VARCHAR(255) COLLATE NOCASE,
  HelpCode      VARCHAR(20) COLLATE NOCASE
);

CREATE TABLE TestAgeCaption (
  TestID        INTEGER,
  NormalDefault VARCHAR(30) COLLATE NOCASE,
  NormalQuater  VARCHAR(30) COLLATE NOCASE,
  Normal1       VARCHAR(30) COLLATE NOCASE,
  Normal6       VARCHAR(30) COLLATE NOCASE,
  Normal12      VARCHAR(30) COLLATE NOCASE,
  Normalmale    VARCHAR(30) COLLATE NOCASE,
  NormalFemale  VARCHAR(30) COLLATE NOCASE
);

CREATE TABLE TestProfile (
  TestID            INTEGER,
  GroupID           INTEGER,
  ItemOrder         INTEGER,
  TestProfileItemID INTEGER
);

CREATE TABLE TestGroup (
  GroupID   INTEGER PRIMARY KEY AUTOINCREMENT,
  GroupSNo  INTEGER,
  GroupName VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE TestHelp (
  TestId      INTEGER,
  Helpcode    VARCHAR(20) COLLATE NOCASE,
  SNo         INTEGER,
  Helpdesc    VARCHAR(255) COLLATE NOCASE,
  HelpdescRtf LONGTEXT COLLATE NOCASE
);

CREATE TABLE SpNote (
  Code    VARCHAR(20) COLLATE NOCASE,
  Heading VARCHAR(100) COLLATE NOCASE,
  Detail  LONGTEXT COLLATE NOCASE
);

-- Collection centres, doctors and partners ------------------------------------

CREATE TABLE Centre (
  CentreCode     VARCHAR(20) COLLATE NOCASE,
  CentreName     VARCHAR(100) COLLATE NOCASE,
  Centretype     BOOLEAN,
  CounterType    VARCHAR(10) COLLATE NOCASE,
  Add1           VARCHAR(100) COLLATE NOCASE,
  Add2           VARCHAR(100) COLLATE NOCASE,
  Add3           VARCHAR(100) COLLATE NOCASE,
  Phone1         VARCHAR(30) COLLATE NOCASE,
  Phone2         VARCHAR(30) COLLATE NOCASE,
  Phone3         VARCHAR(30) COLLATE NOCASE,
  ReportFileName VARCHAR(50) COLLATE NOCASE DEFAULT 'TestResult',
  Signature1     VARCHAR(50) COLLATE NOCASE,
  Signature2     VARCHAR(50) COLLATE NOCASE,
  Signature3     VARCHAR(50) COLLATE NOCASE,
  Signature1Desc VARCHAR(100) COLLATE NOCASE,
  Signature2Desc VARCHAR(100) COLLATE NOCASE,
  Signature3Desc VARCHAR(100) COLLATE NOCASE,
  Email          VARCHAR(100) COLLATE NOCASE,
  Timings        VARCHAR(100) COLLATE NOCASE,
  Fax            VARCHAR(30) COLLATE NOCASE
);

CREATE TABLE CentreRate (
  CentreCode VARCHAR(20) COLLATE NOCASE,
  TestID     INTEGER,
  TestCode   VARCHAR(20) COLLATE NOCASE,
  TestName   VARCHAR(100) COLLATE NOCASE,
  Rate       DOUBLE
);

CREATE TABLE Doctor (
  DoctorID    INTEGER,
  Initial     VARCHAR(10) COLLATE NOCASE DEFAULT 'Dr.',
  DoctorCode  VARCHAR(20) COLLATE NOCASE,
  Doctor      VARCHAR(100) COLLATE NOCASE,
  Desgn       VARCHAR(100) COLLATE NOCASE,
  Add1        VARCHAR(100) COLLATE NOCASE,
  Add2        VARCHAR(100) COLLATE NOCASE,
  Location    VARCHAR(50) COLLATE NOCASE,
  Phone1      VARCHAR(30) COLLATE NOCASE,
  Phone2      VARCHAR(30) COLLATE NOCASE,
  Mobile      VARCHAR(30) COLLATE NOCASE,
  BirthDay    DATETIME,
  Anniversary DATETIME,
  Compliment  DOUBLE,
  Notes       LONGTEXT COLLATE NOCASE
);

CREATE TABLE OutsourceLab (
  OutsourceLabID INTEGER,
  OutLabCode     VARCHAR(20) COLLATE NOCASE,
  OutLabName     VARCHAR(100) COLLATE NOCASE,
  RateType       VARCHAR(3) COLLATE NOCASE,
  Percentage     DOUBLE,
  Add1           VARCHAR(100) COLLATE NOCASE,
  Add2           VARCHAR(100) COLLATE NOCASE,
  Phone1         VARCHAR(30) COLLATE NOCASE,
  Phone2         VARCHAR(30) COLLATE NOCASE
);

CREATE TABLE OutsourceLabRate (
  OutsourceLabID INTEGER,
  TestID         INTEGER,
  TestCode       VARCHAR(20) COLLATE NOCASE,
  TestName       VARCHAR(100) COLLATE NOCASE,
  Rate           DOUBLE,
  ReportDays     INTEGER
);

CREATE TABLE Sample (
  SampleID   INTEGER PRIMARY KEY AUTOINCREMENT,
  SampleName VARCHAR(50) COLLATE NOCASE
);

CREATE TABLE Diagnose (
  DiagnoseID     INTEGER PRIMARY KEY AUTOINCREMENT,
  DiagnoseCode   VARCHAR(20) COLLATE NOCASE,
  DiagnoseName   VARCHAR(100) COLLATE NOCASE,
  GroupName      VARCHAR(50) COLLATE NOCASE,
  DiagnoseDetail LONGTEXT COLLATE NOCASE
);

-- Bookings, bills, receipts and results ----------------------------------------

CREATE TABLE Booking (
  Ccode       VARCHAR(10) COLLATE NOCASE DEFAULT 'C01',
  BookingID   INTEGER,
  BookingCode INTEGER,
  Dated       DATETIME,
  Prefix      VARCHAR(20) COLLATE NOCASE,
  Patient     VARCHAR(100) COLLATE NOCASE,
  Sex         VARCHAR(1) COLLATE NOCASE,
  CareOf      VARCHAR(100) COLLATE NOCASE,
  AgeDay      INTEGER,
  AgeMonth    INTEGER,
  AgeYear     INTEGER,
  DoctorCode  VARCHAR(20) COLLATE NOCASE,
  Doctor      VARCHAR(100) COLLATE NOCASE,
  DoctorID    INTEGER,
  Sample      VARCHAR(50) COLLATE NOCASE,
  SampleBy    VARCHAR(50) COLLATE NOCASE,
  CentreCode  VARCHAR(20) COLLATE NOCASE,
  Amount      DOUBLE,
  Remark      LONGTEXT COLLATE NOCASE,
  RegNo       INTEGER,
  Diagnose    VARCHAR(100) COLLATE NOCASE,
  BookingType VARCHAR(30) COLLATE NOCASE,
  CRNo        INTEGER,
  CollCharges DOUBLE,
  AddtoReg    VARCHAR(3) COLLATE NOCASE
);

CREATE TABLE BookingItem (
  BookingID    INTEGER,
  BookingCode  INTEGER,
  ItemOrder    INTEGER,
  TestID       INTEGER,
  TestCode     VARCHAR(20) COLLATE NOCASE,
  DelivaryDate DATETIME,
  Rate         DOUBLE,
  IsOk         INTEGER DEFAULT 0,
  IsPrinted    INTEGER DEFAULT 0
);

CREATE TABLE PatientTest (
  BookingID    INTEGER,
  Tests        VARCHAR(255) COLLATE NOCASE,
  TestsInitial VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE Work (
  BookingID  INTEGER,
  Booking    VARCHAR(20) COLLATE NOCASE,
  TestResult VARCHAR(20) COLLATE NOCASE,
  Printing   VARCHAR(20) COLLATE NOCASE,
  Dated      DATETIME
);

CREATE TABLE Bill (
  Ccode       VARCHAR(10) COLLATE NOCASE DEFAULT 'C01',
  BookingID   INTEGER,
  BookingCode INTEGER,
  Dated       DATETIME,
  Prefix      VARCHAR(20) COLLATE NOCASE,
  Patient     VARCHAR(100) COLLATE NOCASE,
  Sex         VARCHAR(1) COLLATE NOCASE,
  AgeDay      INTEGER,
  AgeMonth    INTEGER,
  AgeYear     INTEGER,
  DoctorCode  VARCHAR(20) COLLATE NOCASE,
  Doctor      VARCHAR(100) COLLATE NOCASE,
  DoctorID    INTEGER,
  Sample      VARCHAR(50) COLLATE NOCASE,
  CentreCode  VARCHAR(20) COLLATE NOCASE,
  RegNo       INTEGER,
  BookingType VARCHAR(30) COLLATE NOCASE,
  CRNo        INTEGER,
  Amount      DOUBLE,
  Discount    DOUBLE,
  Advance     DOUBLE,
  Net         DOUBLE,
  BillNo      VARCHAR(10) COLLATE NOCASE,
  locked      BOOLEAN DEFAULT 0
);

CREATE TABLE BillItem (
  BookingID    INTEGER,
  BookingCode  INTEGER,
  ItemOrder    INTEGER,
  TestID       INTEGER,
  TestCode     VARCHAR(20) COLLATE NOCASE,
  DelivaryDate DATETIME,
  Rate         DOUBLE
);

CREATE TABLE Receipt (
  BookingID       INTEGER,
  ReceiptCode     VARCHAR(20) COLLATE NOCASE,
  Dated           DATETIME,
  BookingDate     DATETIME,
  BookingCode     INTEGER,
  DiscountPercent DOUBLE,
  DiscountAmount  DOUBLE,
  DiscountBy      VARCHAR(50) COLLATE NOCASE,
  OtherCharge     DOUBLE,
  paid            DOUBLE,
  ExtraPaid       DOUBLE,
  IsCancel        BOOLEAN DEFAULT 0,
  Remark          VARCHAR(255) COLLATE NOCASE,
  Narration       VARCHAR(255) COLLATE NOCASE
);

CREATE TABLE Outsource (
  OutsourceLabID INTEGER,
  BookingID      INTEGER,
  RegNo          INTEGER,
  TCode          VARCHAR(255) COLLATE NOCASE,
  Dated          DATETIME,
  DoctorID       INTEGER,
  Amount         DOUBLE,
  IsBooked       INTEGER
);

CREATE TABLE OutsourceItem (
  OutsourceLabID      INTEGER,
  BookingID           INTEGER,
  ItemOrder           INTEGER,
  TestID              INTEGER,
  TestCode            VARCHAR(20) COLLATE NOCASE,
  DelivaryDate        DATETIME,
  Rate                DOUBLE,
  IsOk                INTEGER DEFAULT 0,
  SampleReceivingDate DATETIME
);

CREATE TABLE TestResult (
  BookingID          INTEGER,
  BookingCode        INTEGER,
  RegNo              INTEGER,
  Dated              DATETIME,
  ItemOrder          INTEGER,
  TestID             INTEGER,
  Item               VARCHAR(100) COLLATE NOCASE,
  TestValue          VARCHAR(255) COLLATE NOCASE,
  TestValueDesc      LONGTEXT COLLATE NOCASE,
  Unit               VARCHAR(30) COLLATE NOCASE,
  Normal             VARCHAR(100) COLLATE NOCASE,
  Result             VARCHAR(100) COLLATE NOCASE,
  IsFill             INTEGER,
  Formula            VARCHAR(255) COLLATE NOCASE,
  TestValueDuplicate VARCHAR(255) COLLATE NOCASE,
  RefValue           VARCHAR(255) COLLATE NOCASE,
  TestProfileTestID  INTEGER
);

CREATE TABLE PatientDiagnose (
  BookingID    INTEGER,
  DiagnoseCode VARCHAR(20) COLLATE NOCASE,
  DiagnoseName VARCHAR(100) COLLATE NOCASE
);

CREATE TABLE GRPHisto (
  BookingID INTEGER,
  WBC       LONGBLOB,
  RBC       LONGBLOB,
  PLT       LONGBLOB
);

-- Stock ------------------------------------------------------------------------

CREATE TABLE Kit (
  KitName  VARCHAR(10) COLLATE NOCASE,
  KitID    INTEGER,
  SNo      INTEGER,
  TestCode VARCHAR(20) COLLATE NOCASE,
  TestID   INTEGER,
  Unit     DOUBLE
);

CREATE TABLE KitTrans (
  KitId   INTEGER,
  kitNo   VARCHAR(20) COLLATE NOCASE,
  Qty     DOUBLE,
  Unit    DOUBLE,
  Opening DATETIME,
  Closing DATETIME
);

CREATE TABLE Product (
  ProductCode VARCHAR(20) COLLATE NOCASE,
  ProductName VARCHAR(100) COLLATE NOCASE,
  Unit        VARCHAR(20) COLLATE NOCASE
);

CREATE TABLE ProductIn (
  SNo         INTEGER,
  Dated       DATETIME,
  ProductName VARCHAR(100) COLLATE NOCASE,
  Qty         DOUBLE
);

CREATE TABLE ProductOut (
  SNo         INTEGER,
  Dated       DATETIME,
  ProductName VARCHAR(100) COLLATE NOCASE,
  Qty         DOUBLE
);

CREATE TABLE TrnProduct (
  VoucherNo   VARCHAR(20) COLLATE NOCASE,
  Dated       DATETIME,
  ProductCode VARCHAR(20) COLLATE NOCASE,
  Qty         DOUBLE,
  QtyType     INTEGER
);

CREATE TABLE TestProduct (
  TestID      INTEGER,
  ProductCode VARCHAR(20) COLLATE NOCASE,
  Qty         DOUBLE
);
