-- A small demonstration laboratory on top of the seed rows: a profile, a few
-- doctors, two collection centres with their own rate lists, more tests,
-- samples, a special note and an out-source laboratory. The number series
-- move past the rows added here.

UPDATE Owner SET Owner = 'Dr. A. Demo', OwnDegree = 'MBBS, MD (Pathology)',
  OwnAdd1 = '12 Station Road', OwnAdd2 = 'Old Town', OwnTimings = '8 am to 8 pm',
  OwnPhone1 = '0100 200300', OwnEMail = 'lab@example.org',
  FirmName = 'TARVO'
WHERE CCode = 'C01';

INSERT INTO TestGroup (GroupID, GroupSNo, GroupName) VALUES
  (2, 2, 'BIOCHEMISTRY'),
  (3, 3, 'CLINICAL PATHOLOGY');

INSERT INTO Test (DeptID, TestID, TestCode, TestName, TestInitial, Rate, ResultPass,
                  ResultFail, ReportDays, TestType, GroupID, PrintRefValue,
                  PrintSeprate, PrintProfileName) VALUES
  ('D001', 5, 'GLUF', 'Blood Sugar Fasting', 'BSF', 60, NULL, NULL, 0, 0, 2, 'No', 'No', 'No'),
  ('D001', 6, 'GLUPP', 'Blood Sugar Post Prandial', 'BSPP', 60, NULL, NULL, 0, 0, 2, 'No', 'No', 'No'),
  ('D001', 7, 'CREAT', 'Serum Creatinine', 'S.CREAT', 150, NULL, NULL, 0, 0, 2, 'No', 'No', 'No'),
  ('D001', 8, 'UREA', 'Blood Urea', 'UREA', 120, NULL, NULL, 0, 0, 2, 'No', 'No', 'No'),
  ('D001', 9, 'ESR', 'Erythrocyte Sedimentation Rate', 'ESR', 50, NULL, NULL, 0, 0, 1, 'No', 'No', 'No'),
  ('D001', 10, 'URINE', 'Urine Routine Examination', 'URINE R/E', 100, NULL, NULL, 1, 0, 3, 'No', 'No', 'No');

INSERT INTO TestItem (TestID, TestCode, ItemOrder, Item, TestValue, Unit,
                      NormalDefault, NormalQuater, Normal1, Normal6, Normal12,
                      NormalMale, NormalFemale, Formula, Comment, HelpCode) VALUES
  (5, 'GLUF', 1, 'Blood Sugar Fasting', NULL, 'mg/dL', '70 - 100', '50 - 90', '60 - 100', '60 - 100', '70 - 100', '70 - 100', '70 - 100', NULL, NULL, NULL),
  (6, 'GLUPP', 1, 'Blood Sugar Post Prandial', NULL, 'mg/dL', '70 - 140', '70 - 140', '70 - 140', '70 - 140', '70 - 140', '70 - 140', '70 - 140', NULL, NULL, NULL),
  (7, 'CREAT', 1, 'Serum Creatinine', NULL, 'mg/dL', '0.6 - 1.3', '0.2 - 0.4', '0.2 - 0.4', '0.3 - 0.7', '0.5 - 1.0', '0.7 - 1.3', '0.6 - 1.1', NULL, NULL, NULL),
  (8, 'UREA', 1, 'Blood Urea', NULL, 'mg/dL', '15 - 40', '5 - 20', '5 - 20', '10 - 35', '10 - 40', '15 - 40', '15 - 40', NULL, NULL, NULL),
  (9, 'ESR', 1, 'ESR (Westergren, 1st hour)', NULL, 'mm', '0 - 20', '0 - 10', '0 - 10', '0 - 10', '0 - 10', '0 - 15', '0 - 20', NULL, NULL, NULL),
  (10, 'URINE', 1, 'Colour', 'Pale Yellow', NULL, 'Pale Yellow', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (10, 'URINE', 2, 'Appearance', 'Clear', NULL, 'Clear', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (10, 'URINE', 3, 'Specific Gravity', NULL, NULL, '1.005 - 1.030', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (10, 'URINE', 4, 'Albumin', 'Nil', NULL, 'Nil', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (10, 'URINE', 5, 'Sugar', 'Nil', NULL, 'Nil', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL),
  (10, 'URINE', 6, 'Pus Cells', NULL, '/hpf', '0 - 5', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);

INSERT INTO Sample (SampleName) VALUES ('SERUM'), ('URINE'), ('PLASMA');

INSERT INTO Doctor (DoctorID, Initial, DoctorCode, Doctor, Desgn, Add1, Add2, Location,
                    Phone1, Phone2, Mobile, BirthDay, Anniversary, Compliment, Notes) VALUES
  (1, 'Dr.', 'D0001', 'Self', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, 0, NULL),
  (2, 'Dr.', 'D0002', 'R. Sharma', 'MD (Medicine)', 'City Clinic', 'Market Street', 'Old Town', '0100 200400', NULL, NULL, NULL, NULL, 10, NULL),
  (3, 'Dr.', 'D0003', 'P. Mehta', 'MS (Surgery)', 'General Hospital', NULL, 'North Side', '0100 200500', NULL, NULL, NULL, NULL, 10, NULL),
  (4, 'Dr.', 'D0004', 'S. Iyer', 'DCH (Paediatrics)', 'Children''s Clinic', NULL, 'East End', NULL, NULL, NULL, NULL, NULL, 5, NULL);

INSERT INTO Centre (CentreCode, CentreName, Centretype, CounterType, Add1, Add2, Add3,
                    Phone1, Phone2, Phone3, ReportFileName) VALUES
  ('NORTH', 'North Side Collection Centre', 1, 'Monthly', '4 Hill Road', 'North Side', NULL, '0100 300100', NULL, NULL, 'TestResult'),
  ('CLINIC', 'City Clinic Collection Point', 1, 'Daily', 'Market Street', 'Old Town', NULL, '0100 300200', NULL, NULL, 'TestResult');

INSERT INTO CentreRate (CentreCode, TestID, TestCode, TestName, Rate) VALUES
  ('NORTH', 1, 'WBCHEMO', 'Total and Differential Leucocyte Count', 90),
  ('NORTH', 2, 'RBCHEMO', 'Haemoglobin and Red Cell Indices', 110),
  ('NORTH', 3, 'PLTHEMO', 'Platelet Count and Indices', 70),
  ('NORTH', 4, 'HEMO', 'Complete Haemogram', 220),
  ('NORTH', 5, 'GLUF', 'Blood Sugar Fasting', 50),
  ('NORTH', 7, 'CREAT', 'Serum Creatinine', 130),
  ('CLINIC', 4, 'HEMO', 'Complete Haemogram', 230),
  ('CLINIC', 5, 'GLUF', 'Blood Sugar Fasting', 55),
  ('CLINIC', 6, 'GLUPP', 'Blood Sugar Post Prandial', 55),
  ('CLINIC', 10, 'URINE', 'Urine Routine Examination', 90);

INSERT INTO OutsourceLab (OutsourceLabID, OutLabCode, OutLabName, RateType, Percentage,
                          Add1, Add2, Phone1, Phone2) VALUES
  (1, 'REFLAB', 'Regional Reference Laboratory', 'Yes', 60, 'Ring Road', NULL, '0100 400100', NULL);

INSERT INTO Diagnose (DiagnoseCode, DiagnoseName, GroupName, DiagnoseDetail) VALUES
  ('ANAEMIA', 'Anaemia', 'HAEMATOLOGY', NULL),
  ('DM', 'Diabetes Mellitus', 'ENDOCRINE', NULL);

INSERT INTO SpNote (Code, Heading, Detail) VALUES
  ('FASTING', 'Fasting sample', 'Sample collected after an overnight fast of 10 to 12 hours.');

INSERT INTO Product (ProductCode, ProductName, Unit) VALUES
  ('EDTA', 'EDTA Vacutainer', 'Nos'),
  ('GLUKIT', 'Glucose Reagent Kit', 'Kit');

INSERT INTO TestProduct (TestID, ProductCode, Qty) VALUES
  (4, 'EDTA', 1),
  (5, 'GLUKIT', 0.01);

UPDATE CounterProfile SET CounterValue = 11 WHERE CounterName = 'TESTID';
UPDATE CounterProfile SET CounterValue = 5 WHERE CounterName IN ('DoctorCode', 'DoctorID');
UPDATE CounterProfile SET CounterValue = 2 WHERE CounterName = 'OutsourceLabID';
