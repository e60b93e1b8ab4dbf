-- Rows the program needs before its first use. The user ADMIN is added by
-- the builder with the hash of the installation's first password.

-- Switches read at start-up; all of them are listed in the settings window.
INSERT INTO MasterList (FldName, Fldvalue, Authority) VALUES
  ('PRINT REPORT HEADER', '1', 1),
  ('PRINT SIGNATURE', '0', 1),
  ('MAINTAINRECEIPT', '1', 1),
  ('LASERPRINTING', '1', 1),
  ('PRINTREFVALUES', '1', 1),
  ('HIGHLIGHT ABNORMAL VALUES', '1', 1),
  ('BOOKING+TESTRESULT', '0', 1),
  ('SHOW REPORT PARTLY', '0', 1),
  ('USE AUTO CR NO', '1', 1),
  ('RECEIPT CONTROLLING', '0', 1),
  ('FILL HISTO GRAPH', '1', 1),
  ('PRINT HISTOGRAM', '0', 1),
  ('TEST AGE CAPTION', '0', 1);

-- Number series: the next value to hand out. Series stored in whole-number
-- columns have no prefix and no pattern.
INSERT INTO CounterProfile (CounterName, CounterValue, Prefix, formatStr) VALUES
  ('BookingID', 1, '', NULL),
  ('ReceiptCode', 1, 'R', '000000'),
  ('TESTID', 5, '', NULL),
  ('Helpcode', 1, 'H', '0000'),
  ('DoctorCode', 1, 'D', '0000'),
  ('DoctorID', 1, '', NULL),
  ('OutsourceLabID', 1, '', NULL),
  ('KitID', 1, '', NULL),
  ('ProductIn', 1, '', NULL),
  ('ProductOut', 1, '', NULL),
  ('VoucherNo', 1, 'V', '00000');

-- Rounding of the analyser's parameters: decimals and display pattern.
INSERT INTO CounterProfile (CounterName, CounterValue, Prefix, formatStr) VALUES
  ('LYMPH%', 1, 'INFCode', '0.0'),
  ('GRAN%', 1, 'INFCode', '0.0'),
  ('LYMPH#', 2, 'INFCode', '0.00'),
  ('GRAN#', 2, 'INFCode', '0.00'),
  ('HGB', 1, 'INFCode', '0.0'),
  ('HCT', 1, 'INFCode', '0.0'),
  ('MCV', 1, 'INFCode', '0.0'),
  ('MCH', 1, 'INFCode', '0.0'),
  ('MCHC', 1, 'INFCode', '0.0'),
  ('PLTL', 0, 'INFCode', '0'),
  ('EOSI%', 1, 'INFCode', '0.0'),
  ('MONO%', 1, 'INFCode', '0.0'),
  ('MONO#', 2, 'INFCode', '0.00'),
  ('BASO%', 1, 'INFCode', '0.0'),
  ('HB', 1, 'INFCode', '0.0'),
  ('PCV', 1, 'INFCode', '0.0'),
  ('MPV', 1, 'INFCode', '0.0'),
  ('RDW', 1, 'INFCode', '0.0'),
  ('PLCR', 1, 'INFCode', '0.0'),
  ('RDWCV', 1, 'INFCode', '0.0'),
  ('RDWSD', 1, 'INFCode', '0.0'),
  ('RBC', 2, 'INFCode', '0.00'),
  ('IG%', 1, 'INFCode', '0.0'),
  ('IG#', 2, 'INFCode', '0.00');

-- Rights of ADMIN in the firm TARVO: every entry of the main window's menus,
-- in the menus' order (SNo 2 upward; MnuType 1 marks a top menu).
INSERT INTO Authority (FirmName, UserCode, ModuleName, SNo, MnuType) VALUES
  ('TARVO', 'ADMIN', '&Master', 2, 1),
  ('TARVO', 'ADMIN', 'Owner Profile', 3, 0),
  ('TARVO', 'ADMIN', '-', 4, 0),
  ('TARVO', 'ADMIN', 'Doctor Profile', 5, 0),
  ('TARVO', 'ADMIN', 'Revise Doctor', 6, 0),
  ('TARVO', 'ADMIN', '-', 7, 0),
  ('TARVO', 'ADMIN', 'Test Profile', 8, 0),
  ('TARVO', 'ADMIN', 'Profile', 9, 0),
  ('TARVO', 'ADMIN', 'Revise Test', 10, 0),
  ('TARVO', 'ADMIN', 'Special Notes', 11, 0),
  ('TARVO', 'ADMIN', '-', 12, 0),
  ('TARVO', 'ADMIN', 'Centre', 13, 0),
  ('TARVO', 'ADMIN', 'Sample List', 14, 0),
  ('TARVO', 'ADMIN', '&Transaction', 15, 1),
  ('TARVO', 'ADMIN', 'Booking', 16, 0),
  ('TARVO', 'ADMIN', '-', 17, 0),
  ('TARVO', 'ADMIN', 'Result Entry', 18, 0),
  ('TARVO', 'ADMIN', '-', 19, 0),
  ('TARVO', 'ADMIN', 'Cell Data', 20, 0),
  ('TARVO', 'ADMIN', 'R&eports', 21, 1),
  ('TARVO', 'ADMIN', 'Reports Chart', 22, 0),
  ('TARVO', 'ADMIN', '-', 23, 0),
  ('TARVO', 'ADMIN', 'Today Booking', 24, 0),
  ('TARVO', 'ADMIN', '-', 25, 0),
  ('TARVO', 'ADMIN', 'Day Report', 26, 0),
  ('TARVO', 'ADMIN', 'Day Collection', 27, 0),
  ('TARVO', 'ADMIN', 'Receipt Book', 28, 0),
  ('TARVO', 'ADMIN', 'Receipt Cancellation', 29, 0),
  ('TARVO', 'ADMIN', '-', 30, 0),
  ('TARVO', 'ADMIN', 'Doctor Summary', 31, 0),
  ('TARVO', 'ADMIN', '-', 32, 0),
  ('TARVO', 'ADMIN', 'Doctor List', 33, 0),
  ('TARVO', 'ADMIN', '&Options', 34, 1),
  ('TARVO', 'ADMIN', 'Program Settings', 35, 0),
  ('TARVO', 'ADMIN', '-', 36, 0),
  ('TARVO', 'ADMIN', 'LetterHead', 37, 0),
  ('TARVO', 'ADMIN', '-', 38, 0),
  ('TARVO', 'ADMIN', 'WallPaper', 39, 0),
  ('TARVO', 'ADMIN', '-', 40, 0),
  ('TARVO', 'ADMIN', 'Delete Bookings', 41, 0),
  ('TARVO', 'ADMIN', '-', 42, 0),
  ('TARVO', 'ADMIN', 'Delete Selected Booking', 43, 0),
  ('TARVO', 'ADMIN', '-', 44, 0),
  ('TARVO', 'ADMIN', 'Change User Password', 45, 0),
  ('TARVO', 'ADMIN', '-', 46, 0),
  ('TARVO', 'ADMIN', '&Report Page Setup', 47, 0),
  ('TARVO', 'ADMIN', '-', 48, 0),
  ('TARVO', 'ADMIN', 'Backup Option', 49, 0),
  ('TARVO', 'ADMIN', 'Create Backup', 50, 0),
  ('TARVO', 'ADMIN', 'Restore Backup', 51, 0),
  ('TARVO', 'ADMIN', 'Use Backup', 52, 0),
  ('TARVO', 'ADMIN', '&Help', 53, 1),
  ('TARVO', 'ADMIN', 'About &us', 54, 0),
  ('TARVO', 'ADMIN', '&Exit', 55, 1);

-- F1 look-ups of the entry screens. "&Name&" between double quotes stands for
-- the text of the control Name on the screen in front; "&Ccode&" for the
-- company code.
INSERT INTO Help (frmName, Ctlname, Sql) VALUES
  ('Frm_Doctor', 'Cmd_Search',
   'Select DoctorID, DoctorCode, Doctor, Desgn, Location, Phone1, Mobile From Doctor Order By DoctorCode'),
  ('Frm_Doctor', 'Location',
   'Select Distinct Location From Doctor Order By Location'),
  ('Frm_Diagnose', 'Cmd_Search',
   'Select DiagnoseID, DiagnoseCode, DiagnoseName, GroupName From Diagnose Order By DiagnoseCode'),
  ('Frm_Diagnose', 'GroupName',
   'Select Distinct GroupName From Diagnose Order By GroupName'),
  ('Frm_Test', 'TestInitial',
   'Select TestInitial, TestCode, TestName From Test Order By TestInitial'),
  ('Frm_TestProfile', 'TestInitial',
   'Select TestInitial, TestCode, TestName From Test Where TestType = 1 Order By TestInitial'),
  ('Frm_Kit', 'KitName',
   'Select Distinct KitName From Kit Order By KitName'),
  ('Frm_Product', 'Cmd_Search',
   'Select ProductCode, ProductName, Unit From Product Order By ProductCode'),
  ('Frm_ProductIn', 'ProductName',
   'Select ProductName, ProductCode, Unit From Product Order By ProductName'),
  ('Frm_ProductOut', 'ProductName',
   'Select ProductName, ProductCode, Unit From Product Order By ProductName'),
  ('Frm_TrnProduct', 'Cmd_Search',
   'Select Distinct VoucherNo, Dated From TrnProduct Order By VoucherNo'),
  ('Frm_TestProduct', 'Cmd_Search',
   'Select Distinct TestProduct.TestID, Test.TestCode, Test.TestName From TestProduct Inner Join Test On TestProduct.TestID = Test.TestID Order By Test.TestCode'),
  ('Frm_Receipt', 'ReceiptCode',
   'Select ReceiptCode, Dated, BookingCode, paid, DiscountAmount From Receipt Where Dated = #"&Dated&"# Order By ReceiptCode'),
  ('Frm_Bill', 'BillNo',
   'Select BillNo, Dated, BookingCode, Patient, Net From Bill Where Ccode = ''"&Ccode&"'' Order By BillNo'),
  ('Frm_Booking', 'Diagnose',
   'Select DiagnoseID, DiagnoseCode, DiagnoseName From Diagnose Order By DiagnoseName'),
  ('Frm_Booking', 'SampleBy',
   'Select Distinct SampleBy From Booking Order By SampleBy'),
  ('Frm_TestResult', 'Doctor',
   'Select DoctorID, DoctorCode, Doctor From Doctor Order By Doctor'),
  ('Frm_ReportPartly', 'RegNo',
   'Select RegNo, Patient, Doctor, BookingID From Booking Where Dated = #"&Dated&"# Order By RegNo'),
  ('Frm_ReportPartly', 'Patient',
   'Select Patient, RegNo, Doctor, BookingID From Booking Where Dated = #"&Dated&"# Order By Patient');

-- The laboratory's own profile row and the captions of its rows.
INSERT INTO Owner (CCode, Owner, OwnDegree, OwnDegree2, OwnAdd1, OwnAdd2, OwnAdd3,
                   OwnAdd4, OwnAdd5, OwnAdd6, OwnAdd7, OwnTimings, OwnPhone1,
                   OwnPhone2, OwnPhone3, OwnPhone4, OwnMobile, OwnFax, OwnEMail,
                   FirmName)
VALUES ('C01', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ',
        ' ', ' ', ' ', ' ', ' ', 'TARVO');

INSERT INTO OwnerSetup (Serial, Label) VALUES
  (0, 'Firm Name'),
  (1, 'Owner'),
  (2, 'Degree'),
  (3, 'Degree (2)'),
  (4, 'Address 1'),
  (5, 'Address 2'),
  (6, 'Address 3'),
  (7, 'Address 4'),
  (8, 'Address 5'),
  (9, 'Address 6'),
  (10, 'Address 7'),
  (11, 'Phone 1'),
  (12, 'Phone 2'),
  (13, 'Phone 3'),
  (14, 'Phone 4'),
  (15, 'Mobile'),
  (16, 'Fax'),
  (17, 'Timings'),
  (18, 'E-Mail');

-- The page setup of the result report.
INSERT INTO ReportPageSetup (TopMargin, Dated, PosDated, RegNo, PosRegNo,
  PatientName, PosPatientName, AgeSex, PosAgeSex, Doctor, PosDoctor, Sample,
  PosSample, Centre, PosCentre, TakenFrom, PosTakenFrom, Investigation, Result,
  Unit, Normal, EndOfReport, LeftSign1, LeftSign2, CenterSign1, CenterSign2,
  RightSign1, RightSign2, BottomMargin, Header, IsHeaderPrint, Footer,
  IsFooterPrint, Signature, IsSignaturePrint, IsPrintPageNo, CCode)
VALUES ('1', 'Date', 1, 'Reg No', 2, 'Patient Name', 3, 'Age/Sex', 4,
  'Ref. By', 5, 'Sample ID', 6, 'Centre', 7, 'Patient No', 0, 'Investigation',
  'Result', 'Unit', 'Normal Range', '*** End of Report ***', 'Lab Technician',
  ' ', ' ', ' ', 'Pathologist', ' ', 1, NULL, 0, NULL, 0, NULL, 0, 1, 'C01');

-- The laboratory itself as the default collection centre.
INSERT INTO Centre (CentreCode, CentreName, Centretype, CounterType, ReportFileName)
VALUES ('LAB', 'TARVO', 0, 'Daily', 'TestResult');

INSERT INTO Dept (DeptID, DeptName) VALUES ('D001', 'Pathology');

INSERT INTO TestGroup (GroupID, GroupSNo, GroupName) VALUES (1, 1, 'HAEMATOLOGY');

-- The haemogram: three tests and the profile that books them together.
INSERT INTO Test (DeptID, TestID, TestCode, TestName, TestInitial, Rate, ResultPass,
                  ResultFail, ReportDays, TestType, GroupID, PrintRefValue,
                  PrintSeprate, PrintProfileName) VALUES
  ('D001', 1, 'WBCHEMO', 'Total and Differential Leucocyte Count', 'TLC/DLC', 100, NULL, NULL, 0, 0, 1, 'No', 'No', 'No'),
  ('D001', 2, 'RBCHEMO', 'Haemoglobin and Red Cell Indices', 'HB/RBC', 120, NULL, NULL, 0, 0, 1, 'No', 'No', 'No'),
  ('D001', 3, 'PLTHEMO', 'Platelet Count and Indices', 'PLT', 80, NULL, NULL, 0, 0, 1, 'No', 'No', 'No'),
  ('D001', 4, 'HEMO', 'Complete Haemogram', 'CBC', 250, NULL, NULL, 0, 1, 1, 'No', 'No', 'Yes');

-- Each line's formula column names the analyser parameter whose value the
-- cell-counter hand-over enters into it. The analyser's RDW reading is
-- never a number, so the two RDW lines are typed by hand.
INSERT INTO TestItem (TestID, TestCode, ItemOrder, Item, TestValue, Unit,
                      NormalDefault, NormalQuater, Normal1, Normal6, Normal12,
                      NormalMale, NormalFemale, Formula, Comment, HelpCode) VALUES
  (1, 'WBCHEMO', 1, 'Total Leucocyte Count', NULL, '10^3/uL', '4.0 - 11.0', '6.0 - 17.5', '6.0 - 17.5', '5.0 - 15.5', '4.5 - 13.5', '4.0 - 11.0', '4.0 - 11.0', 'WBC', NULL, NULL),
  (1, 'WBCHEMO', 2, 'Lymphocytes', NULL, '%', '20 - 40', '40 - 70', '40 - 70', '30 - 60', '25 - 50', '20 - 40', '20 - 40', 'LYMPH%', NULL, NULL),
  (1, 'WBCHEMO', 3, 'Monocytes', NULL, '%', '2 - 10', '2 - 10', '2 - 10', '2 - 10', '2 - 10', '2 - 10', '2 - 10', 'MID%', NULL, NULL),
  (1, 'WBCHEMO', 4, 'Granulocytes', NULL, '%', '40 - 75', '20 - 50', '20 - 50', '30 - 60', '40 - 65', '40 - 75', '40 - 75', 'GRAN%', NULL, NULL),
  (1, 'WBCHEMO', 5, 'Lymphocytes (absolute)', NULL, '10^3/uL', '1.0 - 3.0', '2.0 - 11.0', '2.0 - 11.0', '1.5 - 7.0', '1.5 - 6.5', '1.0 - 3.0', '1.0 - 3.0', 'LYMPH#', NULL, NULL),
  (1, 'WBCHEMO', 6, 'Monocytes (absolute)', NULL, '10^3/uL', '0.2 - 1.0', '0.2 - 1.2', '0.2 - 1.2', '0.2 - 1.0', '0.2 - 1.0', '0.2 - 1.0', '0.2 - 1.0', 'MID#', NULL, NULL),
  (1, 'WBCHEMO', 7, 'Granulocytes (absolute)', NULL, '10^3/uL', '2.0 - 7.0', '1.0 - 8.5', '1.0 - 8.5', '1.5 - 8.5', '1.8 - 8.0', '2.0 - 7.0', '2.0 - 7.0', 'GRAN#', NULL, NULL),
  (2, 'RBCHEMO', 1, 'Haemoglobin', NULL, 'g/dL', '12.0 - 17.0', '9.5 - 14.0', '10.5 - 13.5', '11.0 - 14.0', '11.5 - 15.5', '13.0 - 17.0', '12.0 - 15.0', 'HGB', NULL, NULL),
  (2, 'RBCHEMO', 2, 'Total RBC Count', NULL, '10^6/uL', '3.8 - 5.8', '3.1 - 4.5', '3.9 - 5.1', '4.0 - 5.2', '4.0 - 5.2', '4.5 - 5.5', '3.8 - 4.8', 'RBC', NULL, NULL),
  (2, 'RBCHEMO', 3, 'Haematocrit (PCV)', NULL, '%', '36 - 50', '28 - 42', '33 - 39', '34 - 40', '35 - 45', '40 - 50', '36 - 46', 'HCT', NULL, NULL),
  (2, 'RBCHEMO', 4, 'MCV', NULL, 'fL', '83 - 101', '77 - 115', '70 - 86', '75 - 87', '77 - 95', '83 - 101', '83 - 101', 'MCV', NULL, NULL),
  (2, 'RBCHEMO', 5, 'MCH', NULL, 'pg', '27 - 32', '26 - 34', '23 - 31', '24 - 30', '25 - 33', '27 - 32', '27 - 32', 'MCH', NULL, NULL),
  (2, 'RBCHEMO', 6, 'MCHC', NULL, 'g/dL', '31.5 - 34.5', '29 - 37', '30 - 36', '31 - 37', '31 - 37', '31.5 - 34.5', '31.5 - 34.5', 'MCHC', NULL, NULL),
  (2, 'RBCHEMO', 7, 'RDW-CV', NULL, '%', '11.6 - 14.0', '11.6 - 14.0', '11.6 - 14.0', '11.6 - 14.0', '11.6 - 14.0', '11.6 - 14.0', '11.6 - 14.0', NULL, NULL, NULL),
  (2, 'RBCHEMO', 8, 'RDW-SD', NULL, 'fL', '39 - 46', '39 - 46', '39 - 46', '39 - 46', '39 - 46', '39 - 46', '39 - 46', NULL, NULL, NULL),
  (3, 'PLTHEMO', 1, 'Platelet Count', NULL, '10^3/uL', '150 - 410', '150 - 450', '150 - 450', '150 - 450', '150 - 450', '150 - 410', '150 - 410', 'PLT', NULL, NULL),
  (3, 'PLTHEMO', 2, 'MPV', NULL, 'fL', '7.5 - 11.5', '7.5 - 11.5', '7.5 - 11.5', '7.5 - 11.5', '7.5 - 11.5', '7.5 - 11.5', '7.5 - 11.5', 'MPV', NULL, NULL),
  (3, 'PLTHEMO', 3, 'Plateletcrit (PCT)', NULL, '%', '0.19 - 0.39', '0.19 - 0.39', '0.19 - 0.39', '0.19 - 0.39', '0.19 - 0.39', '0.19 - 0.39', '0.19 - 0.39', 'PCT', NULL, NULL),
  (3, 'PLTHEMO', 4, 'PDW', NULL, 'fL', '9.0 - 17.0', '9.0 - 17.0', '9.0 - 17.0', '9.0 - 17.0', '9.0 - 17.0', '9.0 - 17.0', '9.0 - 17.0', 'PDW', NULL, NULL);

INSERT INTO TestProfile (TestID, GroupID, ItemOrder, TestProfileItemID) VALUES
  (4, 1, 1, 1),
  (4, 1, 2, 2),
  (4, 1, 3, 3);

INSERT INTO Sample (SampleName) VALUES ('BLOOD');

-- Titles offered at booking, each with the sex it implies.
INSERT INTO Prefix (Prefix, Sex) VALUES
  ('Mr.', 'M'),
  ('Mrs.', 'F'),
  ('Ms.', 'F'),
  ('Miss', 'F'),
  ('Master', 'M'),
  ('Baby Girl', 'F'),
  ('Baby Boy', 'M');
